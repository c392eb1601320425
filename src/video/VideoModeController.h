#pragma once
// The video-call screen in three phases: the character list (phase 1), the ringing call with
// its draining countdown (phase 2) and the call itself (phase 3) with the character's clip full
// screen, the player's own camera in a small window, the microphone, switch and end buttons.
// The ring declines itself after maxWaitTime seconds. The camera side (choosing a camera,
// the feed, the switch debounce, fitting the picture) is here too.

#include <memory>
#include <optional>
#include <vector>

#include "platform/media/CameraFeed.h"
#include "platform/media/VideoPlayer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "video/VideoInfo.h"

namespace Velto::Video {

class VideoModeController : public qz::Component {
public:
    // Shows the list, hides the ring and the call, the microphone marker off.
    void OnEnable() override;
    // Builds the list, once.
    void OnFirstActive() override;
    // Keeps the self-view turned, mirrored and sized to its feed.
    void OnFrame() override;

    // --- Buttons
    void OnButtonAnswerClick();
    // Also the end of the countdown.
    void OnButtonDeclineClick();
    void OnEndCall();
    void OnMicClick();
    // Switches between the front and the back camera; taps within kSwitchSeconds of the last
    // accepted switch are dropped.
    void OnSwitch();
    // A list entry: rings `info`.
    void OnItemClick(const VideoInfo& info);

    // The ring countdown: drains the bar each frame, declines when the time is up.
    qz::Routine CRWait();

    // --- Camera
    // A new feed, not started, for the first camera facing that way; none when there is none
    // (or the camera permission is not granted).
    std::shared_ptr<qz::CameraFeed> GetCamera(bool isFront);
    // Starts webcamTexture in the self-view.
    void PlayWebCam();
    void StopWebCam();
    // Mirror, rotation and cover fit of the self-view to its feed.
    void UpdateScaleAndRotate();

    static constexpr float kSwitchSeconds = 3.0f;
    static constexpr int kFeedWidth = 300; // pixels asked of the camera
    static constexpr int kFeedHeight = 450;
    static constexpr const char* kCameraPermission = "android.permission.CAMERA";

    std::vector<VideoInfo> videoInfos; // the characters, in list order
    qz::Ref<qz::GameObject> phase1;    // the character list
    qz::Ref<qz::GameObject> phase2;    // the ringing call
    qz::Ref<qz::GameObject> phase3;    // the call
    qz::Prefab videoItemUI;            // a list entry: VideoItemUI and a button
    qz::Ref<qz::GameObject> videoContainer;
    qz::Ref<qz::Image> progressFillAmount; // the ring countdown bar
    qz::Ref<qz::Image> imgMixIcon;         // shown while the microphone is off
    std::optional<VideoInfo> currentInfo;  // the character being called
    qz::Ref<qz::Image> imgAvatarPhase2;
    qz::Ref<qz::Label> textNamePhase2;
    qz::Ref<qz::VideoPlayer> videoViewer;          // plays the clip into its render target
    float maxWaitTime = 10;                        // s the call rings before it declines itself
    std::shared_ptr<qz::CameraFeed> webcamTexture; // the running feed, or none
    qz::Ref<qz::RawImage> myVideo;                 // the self-view; its parent is the window
    bool isFront = false;
    bool isMicOn = true;
    double lastWitchTime = 0; // play time of the last accepted camera switch, s

private:
    // Starts the front camera once the camera permission is granted (asked for when it is not).
    void StartSelfView();
};

} // namespace Velto::Video
