#pragma once
// Plays a video clip into a render target on game time: each frame it moves the clip on by the
// frame's game time, decodes the pictures that are due and writes them into `targetTexture` (at the target's
// size when it has one, else at the clip's). With `isLooping` it starts again at its end, else it stops on
// its last picture. A clip with sound plays it through `audioOutput`, when one is set, and holds with the
// pictures while game time stands still. A clip that cannot be opened or decoded writes one error line and
// leaves the target empty; the rest of the game goes on. A clip asked for before its file or its
// decoder is in starts when both are (VideoCodecLoader), the target keeping what it showed.

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoDecoder.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Component.h"

namespace qz {

class VideoPlayer : public Component {
public:
    // --- Hooks
    void OnEnable() override; // plays the clip when playOnAwake
    void OnFrame() override;
    void OnDisable() override; // stops
    void OnDestroy() override;
    // Adds "clip", "playing", "time".
    void Describe(nlohmann::ordered_json& out) const override;

    // --- Operations
    const VideoClip& clip() const { return clip_; }
    // Stops what played and takes `clip`; starts it at once when playOnAwake and enabled.
    void SetClip(const VideoClip& clip);
    // Plays the clip from its start.
    void Play();
    // Stops at the start; the target keeps the last picture.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Position in the clip, s.
    double time() const { return time_; }
    // The clip was tried and cannot be played.
    bool failed() const { return failed_; }
    glm::ivec2 clipSize() const { return decoder_.Size(); }

    // --- Fields
    std::shared_ptr<RenderTexture> targetTexture; // what the pictures are written into
    glm::ivec2 targetSize{0};                     // pixels; 0 x 0: the clip's own size
    Ref<AudioSource> audioOutput;                 // plays the clip's sound; empty: silent
    bool isLooping = true;
    bool playOnAwake = true;

private:
    // Moves on by `dt` s and shows the newest due picture.
    void Advance(double dt);
    void ShowPicture();
    void StartSound();
    void StopSound();
    // Writes the one error line of this clip and stops.
    void Fail(const std::string& why);

    VideoClip clip_;
    VideoDecoder decoder_;
    bool playing_ = false;
    bool failed_ = false;
    double time_ = 0;
    double nextPts_ = 0;     // start of the picture decoded but not shown yet
    bool pending_ = false;   // a decoded picture waits for its time
    double length_ = 0;      // the clip's length as read so far, s
    std::string soundPath_;  // the clip's sound as the audio system keeps it; empty without one
    bool soundHeld_ = false; // paused while game time stands still
    bool waiting_ = false;   // Play was asked before the clip's file (ClipFiles) or its decoder was in
};

} // namespace qz
