#pragma once
// A sound player on a scene object: one clip at a time (restarted by Play), any number of
// overlapping one-shots, volume, loop and mute. Fields may be changed at any time; volume, mute
// and loop take effect on what is playing within the frame.

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Component.h"

namespace qz {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // Its voices belong to the mixer; a prefab copy leaves it out, with an error.
    AudioSource(const AudioSource&) = delete;
    ~AudioSource() override;

    // --- Hooks
    void OnCreate() override;
    void OnEnable() override;  // plays when playOnAwake
    void OnDisable() override; // stops everything
    void OnDestroy() override;
    // Adds "clip", "state" ("playing", "paused" or "stopped"), "volume", "mute", "loop" and
    // "oneShots" (clips of the one-shots still sounding); under "audio": {name: ...} when the
    // source has a name.
    void Describe(nlohmann::ordered_json& out) const override;

    // --- Operations
    // Plays `clip` from its beginning, also when it is already playing. An empty or missing
    // clip plays nothing (a missing one after a warning) and stops the one that played.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clipPath` once at volume × volumeScale on a channel of its own, over whatever
    // else this source plays.
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1);
    // The clip or a one-shot is sounding (false while paused); false once a clip that does
    // not loop has played to its end.
    bool isPlaying() const;
    // Playback position of the clip, s.
    float time() const;
    size_t PlayingOneShots() const { return shots_.size(); }
    // Mixer channel of the clip, -1 before the first Play.
    int channel() const { return main_.channel; }

    // --- Fields
    std::string clip; // resource path, "sound/pour"; empty plays nothing
    float volume = 1; // 0..1
    bool loop = false;
    bool mute = false;        // keeps playing, silently
    bool playOnAwake = false; // plays `clip` when enabled
    // Tells apart several sources on one object (the field that holds it); empty for a lone one.
    std::string name;

    // --- For AudioSystem
    // Moves playback on by `dt` seconds of real time.
    void Advance(double dt);
    // The audio device has just opened: what plays (or is paused) goes to its channels.
    void StartVoices();
    // The system is going away: drop its channels and clips.
    void Detach();

private:
    struct Voice {
        std::string clipPath;
        const AudioClip* data = nullptr;
        int channel = -1;
        double position = 0; // s
        float volumeScale = 1;
        bool startedLooping = false; // the mixer channel repeats by itself
        float appliedVolume = -1;    // last volume handed to the mixer
    };

    AudioSystem* System();
    float EffectiveVolume(const Voice& v) const;
    void ApplyVolume(Voice& v);
    void StopMain();
    void StopShots();
    void Note(AudioEventKind kind, const std::string& clipPath, float vol);

    AudioSystem* system_ = nullptr;
    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Voice> shots_;
    bool warnedNoSystem_ = false;
};

} // namespace qz
