#include "platform/render/SpriteRenderer.h"

#include "platform/render/Camera2D.h"
#include "platform/render/Geometry.h"
#include "platform/render/Textures.h"
#include "platform/runtime/GameObject.h"

namespace qz {

void SpriteRenderer::Describe(nlohmann::ordered_json& out) const {
    out["sprite"] = sprite.path;
}

glm::vec2 SpriteRenderer::WorldSize() const {
    if (size.x > 0 && size.y > 0) return size;
    return glm::vec2(sprite.size) / pixelsPerUnit;
}

void SpriteRenderer::WorldCorners(glm::vec2 out[4]) const {
    glm::vec2 h = WorldSize() * 0.5f;
    glm::mat4 m = gameObject().LocalToWorld();
    const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
}

void SpriteRenderer::Draw(SDL_Renderer* renderer, Textures& textures, const OrthoView& view) const {
    if (sprite.empty()) return;
    SDL_Texture* texture = textures.Get(sprite.path);
    glm::vec2 corners[4];
    WorldCorners(corners);
    // Texture v runs down the picture; world y runs up.
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float vb = flipY ? 0.0f : 1.0f, vt = 1.0f - vb;
    const glm::vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    auto c = [](float v) { return Uint8(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_Color col{c(color.r), c(color.g), c(color.b), c(color.a)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 s = view.WorldToScreen(corners[i]);
        v[i] = {{s.x, s.y}, col, {uv[i].x, uv[i].y}};
    }
    DrawGeometry(renderer, texture, std::vector<SDL_Vertex>(v, v + 4), {0, 1, 2, 0, 2, 3});
}

} // namespace qz
