#include "platform/services/TestAdScreen.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CreateRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace qz {
namespace {

glm::vec4 rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

const glm::vec4 kCream = rgb(255, 246, 236);
const glm::vec4 kCocoa = rgb(110, 72, 52);
const glm::vec4 kWhite{1.0f};

GameObject& rect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size) {
    return ui::CreateRect(parent.engine(), &parent, name, {anchor, anchor, glm::vec2(0.5f), position, size});
}

Image& image(GameObject& o, const std::string& sprite, glm::vec4 color = glm::vec4(1.0f)) {
    auto& img = o.AddComponent<Image>();
    if (!sprite.empty()) img.SetSprite(sprite);
    img.color = color;
    return img;
}

Label& label(GameObject& o, const std::string& text, float size, glm::vec4 color, bool bold = true) {
    auto& l = o.AddComponent<Label>();
    l.SetText(text);
    l.SetFontSize(size);
    l.color = color;
    l.alignment = TextAnchor::MiddleCenter;
    l.SetBold(bold);
    l.SetWordWrap(true);
    l.raycastTarget = false;
    return l;
}

const char* kindName(TestAdKind kind) {
    switch (kind) {
    case TestAdKind::Rewarded:
        return "rewarded video";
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
    screen.Refresh();
    return screen;
}

void TestAdScreen::Build(const std::string& source) {
    GameObject& root = gameObject();
    // Takes every tap meant for the game below.
    image(ui::CreateRect(engine(), &root, "adBackground", ui::RectSpec::Stretch()), "", kCream);
    image(ui::CreateRect(engine(), &root, "adPattern", ui::RectSpec::Stretch()), "ui/menu_bg",
          glm::vec4(1, 1, 1, 0.35f))
        .raycastTarget = false;

    GameObject& badge = rect(root, "adBadge", {0.0f, 1.0f}, {170, -90}, {260, 90});
    image(badge, "ui/button_yellow").raycastTarget = false;
    label(ui::CreateRect(engine(), &badge, "text", ui::RectSpec::Stretch()), "Test Ad", 40, kCocoa);
    label(rect(root, "adSource", {0.0f, 1.0f}, {560, -90}, {500, 70}),
          source + " \xC2\xB7 " + kindName(kind_), 30, rgb(150, 118, 98), false);

    GameObject& card = rect(root, "adCard", {0.5f, 0.5f}, {0, 80}, {920, 1120});
    image(card, "ui/panel").raycastTarget = false;
    image(rect(card, "adCreative", {0.5f, 1.0f}, {0, -330}, {560, 520}), "ads/creative").raycastTarget =
        false;
    label(rect(card, "adHeadline", {0.5f, 0.5f}, {0, -120}, {800, 100}), "Nice job!", 76, kCocoa);
    const char* body = kind_ == TestAdKind::AppOpen
                           ? "This is a test app open ad. Real ads show here once the app is live."
                           : "This is a test ad. Real ads from the network show here once the app is live.";
    label(rect(card, "adBody", {0.5f, 0.5f}, {0, -250}, {780, 140}), body, 36, rgb(150, 118, 98), false);
    GameObject& cta = rect(card, "adInstall", {0.5f, 0.0f}, {0, 140}, {560, 160});
    image(cta, "ui/button_green");
    cta.AddComponent<Button>().onClick.AddListener([this] {
        if (events_.clicked) events_.clicked();
    });
    label(ui::CreateRect(engine(), &cta, "text", ui::RectSpec::Stretch()), "Install", 54, kWhite);

    if (kind_ == TestAdKind::AppOpen) {
        GameObject& close = rect(root, "adClose", {0.5f, 0.0f}, {0, 150}, {720, 150});
        image(close, "ui/button_pink");
        close.AddComponent<Button>().onClick.AddListener([this] { Close(); });
        label(ui::CreateRect(engine(), &close, "text", ui::RectSpec::Stretch()),
              "Continue to app  \xE2\x80\xBA", 48, kWhite);
        close_ = close.SelfRef();
        return;
    }

    GameObject& close = rect(root, "adClose", {1.0f, 1.0f}, {-100, -90}, {120, 120});
    image(close, "ui/button_pink");
    close.AddComponent<Button>().onClick.AddListener([this] { Close(); });
    label(ui::CreateRect(engine(), &close, "text", ui::RectSpec::Stretch()), "\xC3\x97", 72, kWhite);
    close_ = close.SelfRef();
    GameObject& countdown = rect(root, "adCountdown", {1.0f, 1.0f}, {-100, -90}, {120, 120});
    image(countdown, "ui/button_yellow").raycastTarget = false;
    countdown_ = label(ui::CreateRect(engine(), &countdown, "text", ui::RectSpec::Stretch()), "", 56, kCocoa)
                     .SelfRef<Label>();

    if (kind_ == TestAdKind::Rewarded) {
        countdown.SetActive(false);
        GameObject& bar = rect(root, "adProgress", {0.5f, 0.0f}, {0, 190}, {880, 56});
        image(bar, "ui/loading_bar_back").raycastTarget = false;
        Image& fill =
            image(ui::CreateRect(engine(), &bar, "fill", ui::RectSpec::Stretch()), "ui/loading_bar_fill");
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Horizontal;
        fill.fillOrigin = FillOrigin::kLeft;
        fill.raycastTarget = false;
        progress_ = fill.SelfRef<Image>();
        status_ =
            label(rect(root, "adStatus", {0.5f, 0.0f}, {0, 290}, {900, 80}), "", 40, kCocoa).SelfRef<Label>();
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
