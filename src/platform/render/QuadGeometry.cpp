#include "platform/render/QuadGeometry.h"

#include <cmath>

namespace qz {
namespace {

// The texture runs across the screen edge from a to b: a quarter-turned quad.
bool SwapsAxes(const SDL_Vertex& a, const SDL_Vertex& b) {
    constexpr float eps = 1e-4f;
    float ex = b.position.x - a.position.x, ey = b.position.y - a.position.y;
    float du = b.tex_coord.x - a.tex_coord.x, dv = b.tex_coord.y - a.tex_coord.y;
    return (std::abs(ex) < eps && std::abs(du) > eps) || (std::abs(ey) < eps && std::abs(dv) > eps);
}

} // namespace

void AppendQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const SDL_Vertex q[4]) {
    int base = int(vertices.size());
    vertices.insert(vertices.end(), q, q + 4);
    if (!SwapsAxes(q[0], q[1]) && !SwapsAxes(q[1], q[2])) {
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    SDL_Vertex c = q[0];
    c.position = {(q[0].position.x + q[2].position.x) * 0.5f, (q[0].position.y + q[2].position.y) * 0.5f};
    c.tex_coord = {(q[0].tex_coord.x + q[2].tex_coord.x) * 0.5f, (q[0].tex_coord.y + q[2].tex_coord.y) * 0.5f};
    vertices.push_back(c);
    int m = base + 4;
    for (int i = 0; i < 4; ++i) indices.insert(indices.end(), {m, base + i, base + (i + 1) % 4});
}

} // namespace qz
