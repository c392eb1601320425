#pragma once
// Sound output over SDL_mixer. Clips are found by resource path ("sound/pour" is
// <asset dir>/sound/pour.wav) and loaded once. Each AudioSource plays its clip on a mixer channel
// of its own and every one-shot on another, so sounds overlap instead of cutting each other.
//
// Playback is tracked on the engine's unscaled frame time (real time in a window, the virtual
// clock headless), so what a source reports is the same on every run. Headless runs use SDL's
// dummy audio driver (SDL_AUDIODRIVER=dummy), which mixes in real time and discards the result.
// When no audio device opens, one warning is written and everything goes on silently: sources
// still start, end and report their state.
//
// A window opens the device after its first frame, so the first picture is not held back by the
// device (a sound server can take tens of milliseconds to answer); what was asked to sound in the
// meantime starts when it opens.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"

struct Mix_Chunk;

namespace qz {

struct MixerCalls;

class AudioSource;

// A loaded sound.
struct AudioClip {
    std::string path;           // resource path, "sound/pour"
    std::string file;           // the WAV it is read from; empty for samples handed over (AddClip)
    Mix_Chunk* chunk = nullptr; // null while the mixer is closed
    double seconds = 0;         // length
};

// When the audio device is opened.
enum class AudioStart {
    Now,
    AfterFirstFrame, // at the start of the second frame, or at once when samples are handed over
};

enum class AudioEventKind { Play, OneShot, Stop };

// One entry of what was played, for tests and the scripted-play dump.
struct AudioEvent {
    std::string source; // path of the source's object, "SoundManager"
    std::string clip;   // resource path
    float volume = 0;   // volume it was started at (0..1, the one-shot's scale applied), before mute
    bool muted = false;
    AudioEventKind kind = AudioEventKind::Play;
    int64_t frame = 0; // engine frame
};

const char* AudioEventKindName(AudioEventKind kind); // "play", "oneShot", "stop"

class AudioSystem : public FrameSystem {
public:
    explicit AudioSystem(Engine& engine, std::string assetDir = QZ_ASSET_DIR,
                         AudioStart start = AudioStart::Now);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system audio sources play through; null when none exists.
    static AudioSystem* Current();

    // False when no audio device could be opened (or it is still to open): playback is then
    // tracked but silent.
    bool MixerOpen() const { return open_; }
    // The device is still to open (AudioStart::AfterFirstFrame).
    bool OpenPending() const { return pending_; }
    // The clip at a resource path, loaded on first use; null (after one warning per path) when
    // it is missing or unreadable.
    const AudioClip* Clip(const std::string& path);
    // Keeps interleaved 16-bit samples as the clip `path` (a video's sound track, say), so sources
    // play it like a file; an existing clip of that path is kept as it is. Null when the mixer
    // cannot take the samples (after a warning).
    const AudioClip* AddClip(const std::string& path, const std::vector<int16_t>& samples, int rate,
                             int channels);

    // What was started and stopped, oldest first; bounded, the oldest entries go first.
    const std::vector<AudioEvent>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }
    // Loudest sample of the last block the device mixed, 0..1; 0 while nothing is audible or
    // the mixer is closed.
    float OutputPeak() const { return peak_.load(); }

    // Advances every source by this frame's unscaled time.
    void PollEvents() override;

    // --- For AudioSource
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    int AcquireChannel();
    void ReleaseChannel(int channel);
    void StartChannel(int channel, const AudioClip& clip, bool loop);
    void HaltChannel(int channel);
    void PauseChannel(int channel);
    void ResumeChannel(int channel);
    void SetChannelVolume(int channel, float volume); // 0..1
    void Record(AudioEvent event);
    Engine& engine() const { return engine_; }

private:
    // Opens SDL's audio and the mixer; clips already read get the mixer's copy and what plays
    // starts sounding.
    void OpenDevice();
    static void PostMix(void* self, uint8_t* stream, int len);

    Engine& engine_;
    std::string assetDir_;
    bool sdlAudio_ = false;             // the SDL audio subsystem was started here
    bool pending_ = false;              // the device opens after the first frame
    const MixerCalls* mixer_ = nullptr; // the mixer's calls, once its library is open
    bool open_ = false;
    int frequency_ = 0;
    int channelsPerFrame_ = 0;
    int bytesPerSample_ = 0;
    bool meterable_ = false; // the device format is one the peak meter reads
    std::atomic<float> peak_{0.0f};
    std::map<std::string, AudioClip> clips_;
    std::map<std::string, bool> missing_; // paths already warned about
    std::vector<bool> channelInUse_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioEvent> history_;
};

} // namespace qz
