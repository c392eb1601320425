#pragma once
// Icon glyphs drawn from shapes: white symbols with the friendly ink outline, shared by the icon
// buttons, the menu tiles and the badges.

#include "Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

// Draws glyph `name` centred on `centre` within a square `size` pixels wide. Unknown names draw
// nothing and return false.
bool DrawGlyph(Canvas& canvas, const std::string& name, glm::vec2 centre, float size);

// Names of every glyph, each also written as the round button "icon/<name>".
const std::vector<std::string>& GlyphNames();

} // namespace assetgen
