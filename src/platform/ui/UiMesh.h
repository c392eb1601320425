#pragma once
// Triangles of one graphic in screen pixels (y down), ready for SDL_RenderGeometry. Graphics add
// vertices in their rectangle's local frame (pivot origin, y up) with texture coordinates that
// have v = 0 at the bottom of the picture; the mesh maps both to SDL's conventions.

#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace qz {

struct UiMesh {
    SDL_Texture* texture = nullptr; // null draws the vertex colours alone
    // The picture the texture coordinates are given in (an atlas page's part), or null.
    const std::string* picture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    glm::mat3 localToScreen{1.0f}; // set by the painter before the graphic fills the mesh

    void Clear() {
        texture = nullptr;
        picture = nullptr;
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }

    int AddVertex(glm::vec2 local, glm::vec2 uv, glm::vec4 color) {
        glm::vec3 s = localToScreen * glm::vec3(local, 1.0f);
        auto c = [](float v) { return Uint8(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        vertices.push_back(
            {{s.x, s.y}, {c(color.r), c(color.g), c(color.b), c(color.a)}, {uv.x, 1.0f - uv.y}});
        return int(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // An axis-aligned quad in local units with its texture rectangle.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
        int a = AddVertex(min, uvMin, color);
        int b = AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
        int c = AddVertex(max, uvMax, color);
        int d = AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
    // Multiplies every vertex's alpha (canvas groups).
    void MultiplyAlpha(float alpha) {
        if (alpha >= 1.0f) return;
        for (SDL_Vertex& v : vertices)
            v.color.a = Uint8(float(v.color.a) * glm::clamp(alpha, 0.0f, 1.0f) + 0.5f);
    }
};

} // namespace qz
