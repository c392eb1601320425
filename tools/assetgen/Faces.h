#pragma once
// The characters' animal faces, shared by their round portraits and their call clips. Kinds:
// 0 bear, 1 bunny, 2 cat, 3 panda.

#include "Canvas.h"

namespace assetgen {

// Fur colour of a kind, for bodies drawn around the face.
Color FurOf(int kind);
// Draws the face (ears included) centred on `face`; `scale` 1 is the portrait's size (about
// 170 pixels wide). `mouthOpen` 0 is the closed smile, 1 a wide open mouth; `eyesOpen` 0 shut.
void DrawAnimalFace(Canvas& c, int kind, glm::vec2 face, float scale, float mouthOpen, float eyesOpen);

} // namespace assetgen
