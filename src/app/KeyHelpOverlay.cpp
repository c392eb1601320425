#include "app/KeyHelpOverlay.h"

#include "scenes/SceneKit.h"

void KeyHelpOverlay::OnFrame() {
    if (!tilt || !panel) return;
    if (panel->activeSelf() != tilt->helpVisible) panel->SetActive(tilt->helpVisible);
}

void AddKeyHelpOverlay(qz::Engine& engine, const qz::KeyboardTilt& tilt) {
    engine.BeginBuild();
    qz::GameObject& root = kit::Canvas(engine, "keyHelp", 200);
    engine.DontDestroyOnLoad(root);
    qz::GameObject& panel = kit::Rect(root, "keyHelpPanel", kit::kCenter, {0, 0}, {980, 700});
    kit::AddImage(panel, "ui/panel").raycastTarget = false;
    std::string text = "<b>Keys</b>\n";
    for (const std::string& line : qz::KeyboardTilt::HelpLines())
        text += line + "\n";
    qz::Label& label = kit::AddLabel(kit::Rect(panel, "keyHelpText", kit::kCenter, {0, 0}, {860, 660}), text,
                                     36, kit::Rgb(110, 72, 52), qz::TextAnchor::MiddleLeft);
    label.SetWordWrap(true);
    panel.SetActive(false);
    // A quiet reminder in the corner, so the keys can be found.
    kit::AddLabel(kit::Rect(root, "keyHelpHint", {1.0f, 0.0f}, {-160, 200}, {280, 44}), "H: tilt keys", 28,
                  kit::Rgb(110, 72, 52, 0.7f), qz::TextAnchor::MiddleRight);
    auto& overlay = root.AddComponent<KeyHelpOverlay>();
    overlay.tilt = &tilt;
    overlay.panel = panel.SelfRef();
    engine.EndBuild();
}
