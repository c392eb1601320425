/*
 * Builds the object tree of the video-call screen and wires it into a VideoModeController. The
 * controller is added first, then three builders each make one phase and store references to its
 * widgets in the controller's fields. At run time the controller shows one phase at a time and
 * fills in the name, the pictures and the clip. Within a phase, the order of creation is the
 * drawing order, so backdrops come first and controls last.
 */
#include "scenes/VideoScreen.h"

#include <memory>
#include <string>

#include "content/Characters.h"
#include "platform/anim/Animator.h"
#include "platform/media/VideoPlayer.h"
#include "platform/runtime/Wiring.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CreateRect.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/MenuLook.h"
#include "scenes/SceneKit.h"
#include "scenes/ShowWhile.h"
#include "video/CallingText.h"
#include "video/VideoDragable.h"
#include "video/VideoItemUI.h"
#include "video/VideoModeController.h"

namespace {

using menulook::kCocoa;
using menulook::kWhite;
using menulook::On;
using qz::GameObject;
using qz::TextAnchor;
using Velto::Video::VideoModeController;

const glm::vec4 kSoftCocoa = kit::Rgb(160, 126, 104);

// The caption is centred 40 pixels below the button's lower edge and takes no taps, so just the
// icon reacts. An empty caption adds no label, as the in-call buttons use it.
GameObject& RoundButton(GameObject& parent, const std::string& name, glm::vec2 position, float size,
                        const std::string& icon, const std::string& caption, std::function<void()> onClick) {
    GameObject& o = kit::Rect(parent, name, kit::kCenter, position, {size, size});
    kit::AddImage(o, icon);
    kit::AddButton(o, std::move(onClick));
    if (!caption.empty())
        kit::AddLabel(kit::Rect(o, "caption", kit::kBottom, {0, -40}, {320, 60}), caption, 44, kWhite,
                      TextAnchor::MiddleCenter, true);
    return o;
}

// A slow grow-and-shrink, forever.
void Pulse(GameObject& object, float length, float grow) {
    // The first and last keys are equal, so the loop has no jump. For the answer button, a length
    // of 0.8 and a grow of 1.08 peak at 0.4 seconds.
    qz::AnimationClip clip{.length = length, .loop = true};
    clip.transforms.push_back({.path = "",
                               .property = qz::TransformProperty::LocalScale,
                               .keys = {{0, {1, 1, 1}}, {length / 2, {grow, grow, 1}}, {length, {1, 1, 1}}}});
    object.AddComponent<qz::Animator>().AddState("pulse", clip);
}

// Rings spreading out from behind the caller's picture and fading.
void RingWaves(GameObject& parent, glm::vec2 centre, float size) {
    // Two rings run the same 1.6 second loop half a cycle apart: the second starts at 0.8 / 1.6 =
    // 0.5 of the clip, so one is halfway out when the other begins.
    for (int i = 0; i < 2; ++i) {
        GameObject& wave = kit::Rect(parent, "wave" + std::to_string(i), kit::kCenter, centre, {size, size});
        qz::Image& image = kit::AddImage(wave, "ui/ring_wave", glm::vec4(1, 1, 1, 0.35f));
        image.raycastTarget = false;
        // The setter holds a checked reference, so a clip that runs after the image is gone does
        // nothing.
        qz::Ref<qz::Image> img = image.SelfRef<qz::Image>();
        const float start = 0.8f * float(i);
        qz::AnimationClip clip{.length = 1.6f, .loop = true};
        clip.transforms.push_back({.path = "",
                                   .property = qz::TransformProperty::LocalScale,
                                   .keys = {{0, {1, 1, 1}}, {1.6f, {1.5f, 1.5f, 1}}}});
        // Alpha falls from 0.4 to 0 while the ring grows to 1.5 times its size, so it has vanished
        // when the loop snaps back to the small ring. These keys replace the 0.35 given to the
        // image above.
        clip.floats.push_back({.set =
                                   [img](float a) {
                                       if (img) img->color.a = a;
                                   },
                               .keys = {{0, 0.4f}, {1.6f, 0.0f}}});
        auto& animator = wave.AddComponent<qz::Animator>();
        animator.AddState("wave", clip);
        animator.Play("wave", start / 1.6f);
    }
}

// Fills one list entry of the prefab. Picture and name stay empty here; the controller sets them
// through VideoItemUI::SetData on each copy.
void BuildItem(GameObject& card) {
    card.AddComponent<qz::RectTransform>().SetSizeDelta({900, 230});
    menulook::Sliced(card, "ui/slot", glm::vec4(60));
    // Has no listener yet: VideoModeController::OnFirstActive adds one to each copy, since the tap
    // needs that copy's character.
    card.AddComponent<qz::Button>();
    auto& item = card.AddComponent<Velto::Video::VideoItemUI>();
    GameObject& icon = kit::Rect(card, "imgIcon", {0, 0.5f}, {140, 0}, {180, 180});
    item.imgIcon = kit::AddImage(icon, "").SelfRef<qz::Image>();
    // The pictures and texts on the card take no hits, which leaves the whole card as the tap
    // target.
    item.imgIcon->raycastTarget = false;
    GameObject& name = kit::Rect(card, "textName", {0, 0.5f}, {450, 28}, {360, 80});
    item.textName = kit::AddLabel(name, "", 64, kCocoa, TextAnchor::MiddleLeft, true).SelfRef<qz::Label>();
    kit::AddLabel(kit::Rect(card, "hint", {0, 0.5f}, {450, -42}, {360, 50}), "Tap to video call", 38,
                  kSoftCocoa, TextAnchor::MiddleLeft);
    kit::AddImage(kit::Rect(card, "phone", {1, 0.5f}, {-120, 0}, {140, 140}), "icon/video_badge")
        .raycastTarget = false;
    // Comes after the fields are assigned, since their values are passed along here.
    qz::Promise(item, "imgIcon", item.imgIcon);
    qz::Promise(item, "textName", item.textName);
}

void BuildList(GameObject& screen, VideoModeController& video) {
    GameObject& phase = kit::Stretch(screen, "phase1");
    video.phase1 = phase.SelfRef();
    kit::AddLabel(kit::Rect(phase, "heading", kit::kTop, {0, -330}, {900, 80}), "Who will you call today?",
                  54, kCocoa, TextAnchor::MiddleCenter, true);
    GameObject& list = kit::Rect(phase, "videoContainer", kit::kCenter, {0, -160}, {1000, 1100});
    auto& column = list.AddComponent<qz::VerticalLayoutGroup>();
    column.SetSpacing(40);
    column.SetChildAlignment(TextAnchor::UpperCenter);
    // The column positions the cards but leaves their size alone, so they keep the 900 x 230 from
    // BuildItem. Four cards with their gaps need 4 * 230 + 3 * 40 = 1040 of the 1100 pixels of
    // height.
    column.SetChildControlSize(false, false);
    column.SetChildForceExpand(false, false);
    video.videoContainer = list.SelfRef();
    // The list stays empty until the controller copies this prefab into the container, once for
    // each of its videoInfos.
    video.videoItemUI = qz::Prefab::Build(screen.engine(), "VideoItemUI", BuildItem);
}

void BuildRing(GameObject& screen, VideoModeController& video) {
    GameObject& phase = kit::Stretch(screen, "phase2");
    video.phase2 = phase.SelfRef();
    kit::AddImage(kit::Stretch(phase, "backdrop"), "ui/menu_bg").raycastTarget =
        true; // over the list and title
    // A soft plum dusk over the menu's sky, so the white caller stands out.
    kit::AddImage(kit::Stretch(phase, "dim"), "", kit::Rgb(96, 62, 112, 0.6f)).raycastTarget = false;

    // Made before the avatar, with the same centre and size, so the rings start hidden behind it
    // and come out past its edge.
    RingWaves(phase, {0, 330}, 460);
    GameObject& avatar = kit::Rect(phase, "imgAvatarPhase2", kit::kCenter, {0, 330}, {460, 460});
    video.imgAvatarPhase2 = kit::AddImage(avatar, "").SelfRef<qz::Image>();
    video.imgAvatarPhase2->raycastTarget = false;
    GameObject& name = kit::Rect(phase, "textNamePhase2", kit::kCenter, {0, 0}, {900, 120});
    video.textNamePhase2 =
        kit::AddLabel(name, "", 96, kWhite, TextAnchor::MiddleCenter, true).SelfRef<qz::Label>();

    GameObject& caption = kit::Rect(phase, "callingText", kit::kCenter, {0, -100}, {600, 80});
    auto& calling = caption.AddComponent<CallingText>();
    // Left-aligned in a fixed box, so the word stays put while the dots come and go.
    GameObject& captionLabel = kit::Rect(caption, "text", kit::kCenter, {0, 0}, {260, 80});
    calling.text =
        kit::AddLabel(captionLabel, "Calling", 54, kWhite, TextAnchor::MiddleLeft).SelfRef<qz::Label>();

    GameObject& bar = kit::Rect(phase, "countdown", kit::kCenter, {0, -230}, {700, 60});
    menulook::Sliced(bar, "ui/loading_bar_back", {30, 0, 30, 0}).raycastTarget = false;
    // The fill is 20 pixels narrower and 16 lower than the bar, which leaves a rim of 10 and 8
    // pixels around it.
    GameObject& fill = kit::Rect(bar, "progressFillAmount", kit::kCenter, {0, 0}, {680, 44});
    qz::Image& fillImage = kit::AddImage(fill, "ui/loading_bar_fill");
    // A filled image draws just the share given by fillAmount. The controller's countdown lowers
    // it each frame, and the left origin makes the bar shrink towards the left.
    fillImage.type = qz::ImageType::Filled;
    fillImage.fillMethod = qz::FillMethod::Horizontal;
    fillImage.fillOrigin = qz::FillOrigin::kLeft;
    fillImage.raycastTarget = false;
    video.progressFillAmount = fillImage.SelfRef<qz::Image>();

    RoundButton(phase, "OnButtonDeclineClick", {-260, -600}, 220, "icon/phone_end", "Decline",
                On(video, &VideoModeController::OnButtonDeclineClick));
    GameObject& answer = RoundButton(phase, "OnButtonAnswerClick", {260, -600}, 220, "icon/phone", "Answer",
                                     On(video, &VideoModeController::OnButtonAnswerClick));
    Pulse(answer, 0.8f, 1.08f);
}

void BuildCall(GameObject& screen, VideoModeController& video) {
    GameObject& phase = kit::Stretch(screen, "phase3");
    video.phase3 = phase.SelfRef();
    // Drawn only while the clip has no picture (it covers the whole screen otherwise).
    GameObject& noPicture = kit::Stretch(phase, "noPicture");
    kit::AddImage(kit::Stretch(noPicture, "backdrop"), "ui/menu_bg").raycastTarget = false;
    kit::AddImage(kit::Stretch(noPicture, "dim"), "ui/overlay_dim").raycastTarget = false;

    GameObject& viewer = kit::Stretch(phase, "videoViewer");
    auto& player = viewer.AddComponent<qz::VideoPlayer>();
    // The player draws into this texture and the raw image below reads the same one, so both must
    // keep sharing it. A new texture on one side alone would cut the picture off.
    player.targetTexture = std::make_shared<qz::RenderTexture>();
    player.isLooping = true;
    auto& picture = viewer.AddComponent<qz::RawImage>();
    picture.SetTextureSource(player.targetTexture);
    // Takes the taps meant for the screens below, with or without a picture.
    picture.raycastTarget = true;
    // Sits on the phase and not on noPicture itself: a component on a hidden object gets no
    // frames, so it could never show that object again.
    auto& backdrop = phase.AddComponent<ShowWhile>();
    backdrop.target = noPicture.SelfRef();
    // Watches the texture without keeping it alive. A texture that no longer exists counts as no
    // picture, so the backdrop shows then too.
    backdrop.condition = [t = std::weak_ptr<qz::RenderTexture>(player.targetTexture)] {
        auto target = t.lock();
        return !target || target->Empty();
    };
    video.videoViewer = player.SelfRef<qz::VideoPlayer>();

    // The self-view window, anchored at the screen's centre as its dragging expects.
    GameObject& window = kit::Rect(phase, "selfView", kit::kCenter, {340, 590}, {300, 450});
    // Gives the mask its shape without being drawn. The pictures inside turn their own hits off,
    // which leaves this one to catch the drag.
    kit::AddImage(window, "");
    window.AddComponent<qz::Mask>().showMaskGraphic = false;

    // VideoDragable looks the canvas group up once and keeps the result, so the group has to be on
    // the window first.
    window.AddComponent<qz::CanvasGroup>();
    window.AddComponent<VideoDragable>();
    // This size is just a start: once the camera delivers, the controller resizes the picture to
    // cover the window, and the mask cuts off what sticks out.
    GameObject& self = kit::Rect(window, "myVideo", kit::kCenter, {0, 0}, {300, 450});
    auto& selfImage = self.AddComponent<qz::RawImage>();
    selfImage.raycastTarget = false;
    video.myVideo = selfImage.SelfRef<qz::RawImage>();
    // What shows while there is no camera picture.
    GameObject& noCamera = kit::Stretch(window, "noCamera");
    kit::AddImage(noCamera, "", kit::Rgb(74, 56, 66)).raycastTarget = false;
    kit::AddImage(kit::Rect(noCamera, "icon", kit::kCenter, {0, 0}, {120, 120}), "icon/camera_switch",
                  glm::vec4(1, 1, 1, 0.6f))
        .raycastTarget = false;
    // On the window for the same reason as the backdrop's: it must keep running while the
    // placeholder is hidden.
    auto& placeholder = window.AddComponent<ShowWhile>();
    placeholder.target = noCamera.SelfRef();
    placeholder.condition = [v = video.myVideo] { return v && !v->HasTexture(); };
    // Added last, so the border lies over both the camera picture and the placeholder.
    kit::AddImage(kit::Stretch(window, "frame"), "ui/selfview_frame").raycastTarget = false;

    GameObject& bar = kit::Rect(phase, "controls", kit::kBottom, {0, 300}, {1080, 300});
    GameObject& mic = RoundButton(bar, "OnMicClick", {-300, 0}, 170, "icon/mic", "",
                                  On(video, &VideoModeController::OnMicClick));
    // Lies over the microphone button and is shown just while the microphone is switched off.
    GameObject& marker = kit::Stretch(mic, "imgMixIcon");
    video.imgMixIcon = kit::AddImage(marker, "icon/mic_off").SelfRef<qz::Image>();
    video.imgMixIcon->raycastTarget = false;
    RoundButton(bar, "OnEndCall", {0, 0}, 220, "icon/phone_end", "",
                On(video, &VideoModeController::OnEndCall));
    RoundButton(bar, "OnSwitch", {300, 0}, 170, "icon/camera_switch", "",
                On(video, &VideoModeController::OnSwitch));
}

} // namespace

void BuildVideoScreen(GameObject& screen) {
    auto& video = screen.AddComponent<VideoModeController>();
    // Must be filled before the screen is first activated, because the controller makes the list
    // entries once, at that moment. Later additions would get no entry.
    for (const content::Character& ch : content::kCharacters)
        video.videoInfos.push_back({ch.name, qz::Sprite::Load(ch.icon), qz::VideoClip::Resource(ch.video)});
    BuildList(screen, video);
    BuildRing(screen, video);
    BuildCall(screen, video);

    // These follow the three builders, which set the references passed here.
    qz::Promise(video, "phase1", video.phase1);
    qz::Promise(video, "phase2", video.phase2);
    qz::Promise(video, "phase3", video.phase3);
    qz::Promise(video, "videoContainer", video.videoContainer);
    qz::Promise(video, "progressFillAmount", video.progressFillAmount);
    qz::Promise(video, "imgMixIcon", video.imgMixIcon);
    qz::Promise(video, "imgAvatarPhase2", video.imgAvatarPhase2);
    qz::Promise(video, "textNamePhase2", video.textNamePhase2);
    qz::Promise(video, "videoViewer", video.videoViewer);
    qz::Promise(video, "myVideo", video.myVideo);
}
