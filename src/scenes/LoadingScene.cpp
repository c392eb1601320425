// The start scene: the loading screen, the boot's managers and the overlays that stay over every
// scene (banner slot, ad loading cover, no-connection notice).

#include <cmath>

#include "core/DataManager.h"
#include "core/DontDestroy.h"
#include "core/GameManager.h"
#include "core/LoadingScreen.h"
#include "core/SceneFade.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceManagers.h"

namespace {

const glm::vec4 kWhite{1.0f};
const glm::vec4 kCocoa = kit::Rgb(110, 72, 52);

qz::GameObject& BuildLoadingScreen(qz::Engine& engine) {
    qz::GameObject& root = kit::Canvas(engine, "LoadingScreen", 0);
    kit::AddImage(kit::Stretch(root, "background"), "ui/loading_bg");

    qz::GameObject& title = kit::Rect(root, "title", kit::kTop, {0, -260}, {900, 200});
    kit::AddLabel(title, "Quenzy", 150, kCocoa, qz::TextAnchor::MiddleCenter, true);

    qz::GameObject& bar = kit::Rect(root, "bar", kit::kBottom, {0, 330}, {800, 60});
    kit::AddImage(bar, "ui/loading_bar_back");
    qz::GameObject& fill = kit::Stretch(bar, "imgProgress");
    qz::Image& fillImage = kit::AddImage(fill, "ui/loading_bar_fill");
    fillImage.type = qz::ImageType::Filled;
    fillImage.fillMethod = qz::FillMethod::Horizontal;
    fillImage.fillOrigin = qz::FillOrigin::kLeft;

    // Left-aligned where the longest caption would start when centred, so "LOADING" stands still
    // while its dots come and go.
    qz::GameObject& caption = kit::Rect(root, "text", kit::kBottom, {0, 230}, {800, 90});
    qz::Label& captionLabel =
        kit::AddLabel(caption, "LOADING...", 60, kCocoa, qz::TextAnchor::MiddleLeft, true);
    // An even width puts its left edge on a whole pixel, so the word draws the same every time.
    const float width = 2 * std::ceil(captionLabel.preferredWidth() / 2 + 2);
    caption.GetComponent<qz::RectTransform>()->SetSizeDelta({width, 90});
    captionLabel.SetText("LOADING.");

    auto& screen = root.AddComponent<LoadingScreen>();
    screen.imgProgress = fill.GetRef<qz::Image>();
    screen.text = captionLabel.SelfRef<qz::Label>();
    return root;
}

// An overlay canvas that survives scene changes, starting hidden.
qz::GameObject& Overlay(qz::Engine& engine, const std::string& name, int sortingOrder) {
    qz::GameObject& root = kit::Canvas(engine, name, sortingOrder);
    root.AddComponent<DontDestroy>();
    root.SetActive(false);
    return root;
}

// The strip at the bottom that the banner networks draw into. It draws nothing itself: while no
// banner has loaded the game shows through, rather than an empty frame that looks broken.
qz::GameObject& BuildBanner(qz::Engine& engine) {
    qz::GameObject& root = Overlay(engine, "banner", 50);
    kit::Rect(root, "bannerSlot", kit::kBottom, {0, 80}, {1080, 160});
    return root;
}

qz::GameObject& BuildLoadingAds(qz::Engine& engine) {
    qz::GameObject& root = Overlay(engine, "loadingAds", 90);
    kit::AddImage(kit::Stretch(root, "dim"), "ui/overlay_dim");
    qz::GameObject& label = kit::Rect(root, "caption", kit::kCenter, {0, 0}, {900, 120});
    kit::AddLabel(label, "Loading ad...", 64, kWhite, qz::TextAnchor::MiddleCenter, true);
    return root;
}

// The veil that fades each new scene in, over everything but the notices.
void BuildSceneFade(qz::Engine& engine) {
    qz::GameObject& root = kit::Canvas(engine, "sceneFade", 80);
    engine.DontDestroyOnLoad(root);
    qz::Image& veil = kit::AddImage(kit::Stretch(root, "veil"), "", kit::Rgb(250, 240, 228));
    veil.raycastTarget = false;
    veil.gameObject().SetActive(false);
    root.AddComponent<SceneFade>().veil = veil.SelfRef<qz::Image>();
}

qz::GameObject& BuildNoConnection(qz::Engine& engine, GameManager& manager) {
    qz::GameObject& root = Overlay(engine, "checkInternet", 100);
    kit::AddImage(kit::Stretch(root, "dim"), "ui/overlay_dim"); // takes the taps meant for the screen below
    qz::GameObject& panel = kit::Rect(root, "panel", kit::kCenter, {0, 0}, {960, 800});
    kit::AddImage(panel, "ui/panel");
    kit::AddImage(kit::Rect(panel, "icon", kit::kTop, {0, -170}, {220, 220}), "ui/no_wifi").raycastTarget =
        false;
    kit::AddLabel(kit::Rect(panel, "title", kit::kCenter, {0, 40}, {860, 90}), "No Internet Connection", 56,
                  kCocoa, qz::TextAnchor::MiddleCenter, true);
    qz::Label& body = kit::AddLabel(kit::Rect(panel, "message", kit::kCenter, {0, -70}, {800, 110}),
                                    "Please turn on Wi-Fi or mobile data to keep playing.", 38, kCocoa);
    body.SetWordWrap(true);
    // Shown when the button finds no network settings to open on this device.
    qz::GameObject& line = kit::Rect(panel, "noSettingsLine", kit::kCenter, {0, -160}, {860, 60});
    kit::AddLabel(line, "No network settings can be opened here: turn the network on in your system.", 32,
                  kit::Rgb(196, 84, 70), qz::TextAnchor::MiddleCenter, true)
        .SetWordWrap(true);
    line.SetActive(false);
    manager.noSettingsLine = line.SelfRef();
    qz::GameObject& ok = kit::Rect(panel, "btn_okWifi", kit::kBottom, {0, 120}, {520, 150});
    kit::AddImage(ok, "ui/button_green");
    kit::AddButton(ok, [m = manager.SelfRef<GameManager>()] {
        if (m) m->btn_okWifi();
    });
    kit::AddLabel(kit::Stretch(ok, "label"), "Wi-Fi Settings", 44, kWhite, qz::TextAnchor::MiddleCenter,
                  true);
    return root;
}

} // namespace

void SetupLoadingScene(qz::Engine& engine) {
    BuildLoadingScreen(engine);
    engine.CreateObject("DataManager").AddComponent<DataManager>();
    AddServiceManagers(engine);

    qz::GameObject& managerObject = engine.CreateObject("GameManager");
    auto& manager = managerObject.AddComponent<GameManager>();
    manager.banner = BuildBanner(engine).SelfRef();
    manager.loadingAds = BuildLoadingAds(engine).SelfRef();
    manager.checkInternet = BuildNoConnection(engine, manager).SelfRef();
    BuildSceneFade(engine);
}
