/*
 * Thin wrappers that the scene setups call to build UI objects. Canvas, Rect and Stretch create
 * objects, and the Add functions put a widget on an existing one and return it for further tuning.
 */
#include "scenes/SceneKit.h"

#include "platform/ui/CreateRect.h"

namespace kit {

qz::GameObject& Canvas(qz::Engine& engine, const std::string& name, int sortingOrder) {
    return qz::ui::CreateCanvas(engine, name, sortingOrder);
}

qz::GameObject& Rect(qz::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
    // The same point serves as both anchors, so the size stays fixed and does not follow the
    // parent's.
    return qz::ui::CreateRect(parent.engine(), &parent, name, {anchor, anchor, kCenter, position, size});
}

qz::GameObject& Stretch(qz::GameObject& parent, const std::string& name) {
    return qz::ui::CreateRect(parent.engine(), &parent, name, qz::ui::RectSpec::Stretch());
}

qz::Image& AddImage(qz::GameObject& object, const std::string& sprite, glm::vec4 color) {
    auto& img = object.AddComponent<qz::Image>();
    // With an empty name no sprite is set, and the image has just its colour.
    if (!sprite.empty()) img.SetSprite(sprite);
    img.color = color;
    return img;
}

qz::Label& AddLabel(qz::GameObject& object, const std::string& text, float fontSize, glm::vec4 color,
                    qz::TextAnchor alignment, bool bold) {
    auto& label = object.AddComponent<qz::Label>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.color = color;
    label.alignment = alignment;
    label.SetBold(bold);
    // Text takes no hits, so a caption never steals the tap from its button.
    label.raycastTarget = false;
    return label;
}

qz::Button& AddButton(qz::GameObject& object, std::function<void()> onClick) {
    auto& button = object.AddComponent<qz::Button>();
    button.onClick.AddListener(std::move(onClick));
    return button;
}

glm::vec4 Rgb(int r, int g, int b, float alpha) {
    // Channels are 0 to 255, unclamped: 160 becomes about 0.627. Alpha passes through as 0 to 1.
    return {r / 255.0f, g / 255.0f, b / 255.0f, alpha};
}

} // namespace kit
