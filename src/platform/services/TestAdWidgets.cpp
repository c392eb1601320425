#include "platform/services/TestAdWidgets.h"

#include "platform/ui/CreateRect.h"

namespace qz::testad {

GameObject& Rect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size) {
    return ui::CreateRect(parent.engine(), &parent, name, {anchor, anchor, glm::vec2(0.5f), position, size});
}

Image& Picture(GameObject& o, const std::string& sprite, glm::vec4 color, bool takesTaps) {
    auto& img = o.AddComponent<Image>();
    if (!sprite.empty()) img.SetSprite(sprite);
    img.color = color;
    img.raycastTarget = takesTaps;
    return img;
}

Label& Text(GameObject& o, const std::string& text, float size, glm::vec4 color, bool bold, TextAnchor align,
            bool wrap) {
    auto& l = o.AddComponent<Label>();
    l.SetText(text);
    l.SetFontSize(size);
    l.color = color;
    l.alignment = align;
    l.SetBold(bold);
    l.SetWordWrap(wrap);
    l.raycastTarget = false;
    return l;
}

} // namespace qz::testad
