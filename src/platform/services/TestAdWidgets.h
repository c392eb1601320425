#pragma once
// Short forms for the screens of the local ad and consent stand-ins (test ads, banners, the
// consent form), in the game's colours. Positions and sizes are reference pixels, y up.

#include <string>

#include <glm/glm.hpp>

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextAnchor.h"

namespace qz::testad {

inline glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
inline const glm::vec4 kCocoa = Rgb(110, 72, 52);   // titles
inline const glm::vec4 kSoft = Rgb(150, 118, 98);   // body text
inline const glm::vec4 kCream = Rgb(255, 246, 236); // full-screen backgrounds

// A rectangle of `size` at `position` from the anchor point `anchor` of `parent`.
GameObject& Rect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size);
// A picture (a flat colour without `sprite`); `takesTaps` makes it a raycast target.
Image& Picture(GameObject& o, const std::string& sprite, glm::vec4 color = glm::vec4(1.0f),
               bool takesTaps = true);
Label& Text(GameObject& o, const std::string& text, float size, glm::vec4 color, bool bold = true,
            TextAnchor align = TextAnchor::MiddleCenter, bool wrap = true);

} // namespace qz::testad
