#pragma once
// Appends a textured quad to SDL_RenderGeometry arrays. SDL's software renderer draws a
// two-triangle quad that is axis-aligned on screen as a plain blit, which is wrong when the
// picture is turned a quarter (its texture axes swapped); such a quad is split into four
// triangles around its centre so it takes the general triangle path.

#include <vector>

#include <SDL.h>

namespace qz {

// `q` in order around the quad; triangles (0, 1, 2) and (0, 2, 3).
void AppendQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const SDL_Vertex q[4]);

} // namespace qz
