#include "platform/services/TestAdScreen.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/services/TestAdWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/CreateRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace qz {
namespace {

using namespace testad;

const glm::vec4 kWhite{1.0f};

const char* kindName(TestAdKind kind) {
    switch (kind) {
    case TestAdKind::Rewarded:
        return "rewarded";
    case TestAdKind::AppOpen:
        return "app open ad";
    default:
        return "interstitial";
    }
}

} // namespace

int TestAdScreen::open_ = 0;

bool TestAdScreen::AnyOpen() {
    return open_ > 0;
}

TestAdScreen& TestAdScreen::Open(Engine& engine, TestAdKind kind, const std::string& source,
                                 TestAdScreenEvents events) {
    GameObject& root = ui::CreateCanvas(engine, "testAd", kSortingOrder);
    engine.DontDestroyOnLoad(root);
    auto& screen = root.AddComponent<TestAdScreen>();
    screen.kind_ = kind;
    screen.events_ = std::move(events);
    screen.Build(source);
    ++open_;
    Input::Get().captured = true;
    // On a phone the ad is a screen of its own: the game loses the focus while it is up.
    engine.NotifyFocus(false);
    screen.Refresh();
    return screen;
}

void TestAdScreen::Build(const std::string& source) {
    GameObject& root = gameObject();
    // Takes every tap meant for the game below.
    Picture(ui::CreateRect(engine(), &root, "adBackground", ui::RectSpec::Stretch()), "", kCream);
    Picture(ui::CreateRect(engine(), &root, "adPattern", ui::RectSpec::Stretch()), "ui/menu_bg",
            glm::vec4(1, 1, 1, 0.35f))
        .raycastTarget = false;

    GameObject& badge = Rect(root, "adBadge", {0.0f, 1.0f}, {170, -90}, {260, 90});
    Picture(badge, "ui/button_yellow").raycastTarget = false;
    Text(ui::CreateRect(engine(), &badge, "text", ui::RectSpec::Stretch()), "Test Ad", 40, kCocoa);
    Text(Rect(root, "adSource", {0.0f, 1.0f}, {560, -90}, {500, 70}), source + " \xC2\xB7 " + kindName(kind_),
         30, kSoft, false);

    GameObject& card = Rect(root, "adCard", {0.5f, 0.5f}, {0, 80}, {920, 1120});
    Picture(card, "ui/panel").raycastTarget = false;
    Picture(Rect(card, "adCreative", {0.5f, 1.0f}, {0, -330}, {560, 520}), "ads/creative").raycastTarget =
        false;
    Text(Rect(card, "adHeadline", {0.5f, 0.5f}, {0, -120}, {800, 100}), "Nice job!", 76, kCocoa);
    const char* body = kind_ == TestAdKind::AppOpen
                           ? "This is a test app open ad. Real ads show here once the app is live."
                           : "This is a test ad. Real ads from the network show here once the app is live.";
    Text(Rect(card, "adBody", {0.5f, 0.5f}, {0, -250}, {780, 140}), body, 36, kSoft, false);
    GameObject& cta = Rect(card, "adInstall", {0.5f, 0.0f}, {0, 140}, {560, 160});
    Picture(cta, "ui/button_green");
    cta.AddComponent<Button>().onClick.AddListener([this] {
        if (events_.clicked) events_.clicked();
    });
    Text(ui::CreateRect(engine(), &cta, "text", ui::RectSpec::Stretch()), "Install", 54, kWhite);

    if (kind_ == TestAdKind::AppOpen) {
        GameObject& close = Rect(root, "adClose", {0.5f, 0.0f}, {0, 150}, {720, 150});
        Picture(close, "ui/button_pink");
        close.AddComponent<Button>().onClick.AddListener([this] { Close(); });
        Text(ui::CreateRect(engine(), &close, "text", ui::RectSpec::Stretch()),
             "Continue to app  \xE2\x80\xBA", 48, kWhite);
        close_ = close.SelfRef();
        return;
    }

    GameObject& close = Rect(root, "adClose", {1.0f, 1.0f}, {-100, -90}, {120, 120});
    Picture(close, "ui/button_pink");
    close.AddComponent<Button>().onClick.AddListener([this] { Close(); });
    Text(ui::CreateRect(engine(), &close, "text", ui::RectSpec::Stretch()), "\xC3\x97", 72, kWhite);
    close_ = close.SelfRef();
    GameObject& countdown = Rect(root, "adCountdown", {1.0f, 1.0f}, {-100, -90}, {120, 120});
    Picture(countdown, "ui/button_yellow").raycastTarget = false;
    countdown_ = Text(ui::CreateRect(engine(), &countdown, "text", ui::RectSpec::Stretch()), "", 56, kCocoa)
                     .SelfRef<Label>();

    if (kind_ == TestAdKind::Rewarded) {
        countdown.SetActive(false);
        GameObject& bar = Rect(root, "adProgress", {0.5f, 0.0f}, {0, 190}, {880, 56});
        Picture(bar, "ui/loading_bar_back").raycastTarget = false;
        Image& fill =
            Picture(ui::CreateRect(engine(), &bar, "fill", ui::RectSpec::Stretch()), "ui/loading_bar_fill");
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Horizontal;
        fill.fillOrigin = FillOrigin::kLeft;
        fill.raycastTarget = false;
        progress_ = fill.SelfRef<Image>();
        status_ =
            Text(Rect(root, "adStatus", {0.5f, 0.0f}, {0, 290}, {900, 80}), "", 40, kCocoa).SelfRef<Label>();
    }
}

void TestAdScreen::Refresh() {
    if (kind_ == TestAdKind::Interstitial) {
        float left = kInterstitialLock - elapsed_;
        bool locked = left > 0;
        if (close_) close_->SetActive(!locked);
        if (countdown_) {
            countdown_->gameObject().parent()->SetActive(locked);
            countdown_->SetText(std::to_string(int(std::ceil(left))));
        }
    } else if (kind_ == TestAdKind::Rewarded) {
        float t = std::min(elapsed_ / kRewardedLength, 1.0f);
        if (progress_) progress_->fillAmount = t;
        if (status_) {
            int left = int(std::ceil(kRewardedLength - elapsed_));
            status_->SetText(earned_
                                 ? "Reward earned! Close the ad to collect it."
                                 : "Reward in " + std::to_string(left) + " s  \xC2\xB7 closing now skips it");
        }
    }
}

void TestAdScreen::OnFrame() {
    if (closed_) return;
    Input::Get().captured = true;
    elapsed_ += engine().time.unscaledDeltaTime;
    if (kind_ == TestAdKind::Rewarded && !earned_ && elapsed_ >= kRewardedLength) {
        earned_ = true;
        if (events_.rewardEarned) events_.rewardEarned();
    }
    Refresh();
}

void TestAdScreen::Close() {
    if (closed_) return;
    closed_ = true;
    engine().Destroy(gameObject());
    engine().NotifyFocus(true); // the game's screen is back
    if (events_.closed) events_.closed(earned_);
}

void TestAdScreen::OnDestroy() {
    if (--open_ <= 0) {
        open_ = 0;
        Input::Get().captured = false;
    }
    // Torn down without a close (the end of a run): nothing more is told.
}

} // namespace qz
