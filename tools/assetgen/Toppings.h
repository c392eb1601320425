#pragma once
// How each topping of the content list is drawn.

#include "Canvas.h"
#include "content/Toppings.h"

namespace assetgen {

// Draws topping `index` as a piece whose bounding ball has `radius` pixels around `centre`.
void DrawTopping(Canvas& canvas, int index, glm::vec2 centre, float radius);

} // namespace assetgen
