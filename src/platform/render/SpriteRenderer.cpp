#include "platform/render/SpriteRenderer.h"

#include "platform/render/Camera2D.h"
#include "platform/render/Geometry.h"
#include "platform/render/Textures.h"
#include "platform/runtime/GameObject.h"

namespace qz {

namespace {

std::vector<SpriteRenderer*>& enabledList() {
    static std::vector<SpriteRenderer*> list;
    return list;
}
uint64_t g_nextSerial = 1;

} // namespace

void SpriteRenderer::OnEnable() {
    enabledSerial_ = g_nextSerial++;
    enabledList().push_back(this);
}

void SpriteRenderer::OnDisable() {
    std::erase(enabledList(), this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Enabled() {
    return enabledList();
}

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
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    AppendQuad(view, vertices, indices);
    textures.MapToPicture(sprite.path, vertices);
    DrawGeometry(renderer, texture, vertices, indices, textures.IsOpaque(texture) && AllOpaque(vertices));
}

void SpriteRenderer::AppendQuad(const OrthoView& view, std::vector<SDL_Vertex>& vertices,
                                std::vector<int>& indices) const {
    glm::vec2 corners[4];
    WorldCorners(corners);
    // Texture v runs down the picture; world y runs up.
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float vb = flipY ? 0.0f : 1.0f, vt = 1.0f - vb;
    const glm::vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    auto c = [](float v) { return Uint8(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_Color col{c(color.r), c(color.g), c(color.b), c(color.a)};
    const int base = int(vertices.size());
    for (int i = 0; i < 4; ++i) {
        glm::vec2 s = view.WorldToScreen(corners[i]);
        vertices.push_back({{s.x, s.y}, col, {uv[i].x, uv[i].y}});
    }
    for (int i : {0, 1, 2, 0, 2, 3})
        indices.push_back(base + i);
}

} // namespace qz
