#include "app/KeyHelpOverlay.h"

#include <algorithm>
#include <string>

#include "platform/ui/Image.h"
#include "scenes/SceneKit.h"

void KeyHelpOverlay::OnFrame() {
    if (!tilt || !panel) return;
    if (panel->activeSelf() != tilt->helpVisible) panel->SetActive(tilt->helpVisible);
}

namespace {

const glm::vec4 kCocoa = kit::Rgb(110, 72, 52);

float CapWidth(const std::string& key) {
    return std::max(72.0f, 28.0f + 19.0f * float(key.size()));
}

// Where the key caps of a row end.
float CapsWidth(const qz::KeyboardTilt::HelpEntry& entry) {
    float x = 0;
    for (const std::string& key : entry.keys)
        x += CapWidth(key) + 10;
    return x;
}

// One row of the help: a key cap per key, then what they do, from `textX` on.
void HelpRow(qz::GameObject& panel, size_t row, const qz::KeyboardTilt::HelpEntry& entry, float textX) {
    constexpr float kRowHeight = 84, kTop = -150;
    qz::GameObject& line = kit::Rect(panel, "row[" + std::to_string(row) + "]", kit::kTop,
                                     {0, kTop - float(row) * kRowHeight}, {620, 72});
    float x = 0;
    for (const std::string& key : entry.keys) {
        const float width = CapWidth(key);
        qz::GameObject& cap = kit::Rect(line, "key", {0, 0.5f}, {x + width / 2, 0}, {width, 64});
        qz::Image& face = kit::AddImage(cap, "ui/key_cap");
        face.type = qz::ImageType::Sliced;
        face.border = {24, 20, 24, 28};
        face.raycastTarget = false;
        kit::AddLabel(kit::Rect(cap, "label", kit::kCenter, {0, 4}, {width, 56}), key, 30, kCocoa,
                      qz::TextAnchor::MiddleCenter, true);
        x += width + 10;
    }
    kit::AddLabel(kit::Rect(line, "what", {0, 0.5f}, {textX + (620 - textX) / 2, 0}, {620 - textX, 72}),
                  entry.what, 28, kCocoa, qz::TextAnchor::MiddleLeft)
        .SetWordWrap(true);
}

} // namespace

void AddKeyHelpOverlay(qz::Engine& engine, const qz::KeyboardTilt& tilt) {
    engine.BeginBuild();
    qz::GameObject& root = kit::Canvas(engine, "keyHelp", 200);
    engine.DontDestroyOnLoad(root);
    // Narrow enough to leave the drink scene's button columns on both sides free.
    const std::vector<qz::KeyboardTilt::HelpEntry>& help = qz::KeyboardTilt::Help();
    const float height = 190 + 84 * float(help.size());
    qz::GameObject& panel = kit::Rect(root, "keyHelpPanel", kit::kCenter, {0, 0}, {680, height});
    kit::AddImage(panel, "ui/panel").raycastTarget = false;
    kit::AddLabel(kit::Rect(panel, "title", kit::kTop, {0, -70}, {600, 70}), "Tilt keys", 48, kCocoa,
                  qz::TextAnchor::MiddleCenter, true);
    float textX = 0; // one column for the texts, after the widest row of keys
    for (const qz::KeyboardTilt::HelpEntry& entry : help)
        textX = std::max(textX, CapsWidth(entry) + 6);
    for (size_t i = 0; i < help.size(); ++i)
        HelpRow(panel, i, help[i], textX);
    panel.SetActive(false);
    // A quiet reminder in the strip under the cup's floor, where no topping can ever be.
    kit::AddLabel(kit::Rect(root, "keyHelpHint", {1.0f, 0.0f}, {-150, 168}, {260, 36}), "H: tilt keys", 26,
                  kit::Rgb(110, 72, 52, 0.75f), qz::TextAnchor::MiddleRight);
    auto& overlay = root.AddComponent<KeyHelpOverlay>();
    overlay.tilt = &tilt;
    overlay.panel = panel.SelfRef();
    engine.EndBuild();
}
