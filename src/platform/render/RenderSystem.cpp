#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera2D.h"
#include "platform/render/Geometry.h"
#include "platform/render/SpriteRenderer.h"

namespace qz {

RenderSystem::RenderSystem(Engine& engine, Renderer& renderer)
    : engine_(engine), renderer_(renderer), ui_(renderer) {
    engine_.AddSystem(this, SystemOrder::Render);
}

RenderSystem::~RenderSystem() {
    if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveSystem(this);
}

void RenderSystem::Render() {
    OrthoView view;
    glm::vec4 bg{0.0f, 0.0f, 0.0f, 1.0f};
    if (Camera2D* cam = Camera2D::Main(engine_)) {
        view = cam->View();
        bg = cam->background;
    }
    auto byte = [](float v) { return Uint8(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    renderer_.BeginFrame({byte(bg.r), byte(bg.g), byte(bg.b), 255});

    // The canvases behind the world, where the world's opaque sprites leave them showing; the
    // world's sprites; the canvases in front.
    PrepareSprites(view);
    ui_.BeginFrame();
    float scale = 1.0f;
    SDL_RenderGetScale(renderer_.sdl(), &scale, nullptr);
    const std::vector<SDL_Rect> shown =
        cover_.ShownRects(Renderer::kWidth, Renderer::kHeight, scale > 0.0f ? 1.0f / scale : 1.0f);
    ui_.Draw(engine_, true, &shown);
    DrawPreparedSprites();
    ui_.Draw(engine_, false);
    ui_.EndFrame();
    renderer_.EndFrame();
}

void RenderSystem::DrawSprites(const OrthoView& view) {
    PrepareSprites(view);
    DrawPreparedSprites();
}

void RenderSystem::PrepareSprites(const OrthoView& view) {
    // World sprites: by sorting order, then by texture, so sprites of one picture are drawn as
    // one batch; among equals in the order they were enabled.
    Textures& textures = renderer_.textures();
    sprites_.clear();
    for (SpriteRenderer* s : SpriteRenderer::Enabled())
        if (!s->sprite.empty() && &s->engine() == &engine_ && !s->gameObject().destroyed())
            sprites_.push_back({s, textures.Get(s->sprite.path), &textures.TextureKey(s->sprite.path)});
    std::sort(sprites_.begin(), sprites_.end(), [](const Entry& a, const Entry& b) {
        if (a.sprite->sortingOrder != b.sprite->sortingOrder)
            return a.sprite->sortingOrder < b.sprite->sortingOrder;
        // By what the texture is loaded from rather than by its address, the same on every run.
        if (*a.key != *b.key) return *a.key < *b.key;
        return a.sprite->enabledSerial() < b.sprite->enabledSerial();
    });
    batchCount_ = 0;
    cover_.Clear();
    for (size_t first = 0; first < sprites_.size();) {
        if (batchCount_ == batches_.size()) batches_.emplace_back();
        Batch& batch = batches_[batchCount_++];
        batch.texture = sprites_[first].texture;
        batch.vertices.clear();
        batch.indices.clear();
        size_t end = first;
        while (end < sprites_.size() && sprites_[end].texture == batch.texture &&
               sprites_[end].sprite->sortingOrder == sprites_[first].sprite->sortingOrder) {
            const size_t from = batch.vertices.size();
            const SpriteRenderer& s = *sprites_[end++].sprite;
            s.AppendQuad(view, batch.vertices, batch.indices);
            textures.MapToPicture(s.sprite.path, batch.vertices, from);
        }
        batch.opaque = textures.IsOpaque(batch.texture) && AllOpaque(batch.vertices);
        // Each sprite is a quad of four corners in order around it.
        if (batch.opaque)
            for (size_t v = 0; v + 3 < batch.vertices.size(); v += 4)
                cover_.Add({batch.vertices[v].position, batch.vertices[v + 1].position,
                            batch.vertices[v + 2].position, batch.vertices[v + 3].position});
        first = end;
    }
}

void RenderSystem::DrawPreparedSprites() {
    SDL_SetRenderDrawBlendMode(renderer_.sdl(), SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < batchCount_; ++i) {
        const Batch& b = batches_[i];
        DrawGeometry(renderer_.sdl(), b.texture, b.vertices, b.indices, b.opaque);
    }
}

void RenderSystem::OnSceneUnloaded() {
    renderer_.textures().ReleaseAll();
}

bool RenderSystem::Screenshot(const std::string& path) {
    renderer_.CaptureNextFrame();
    Render();
    return renderer_.SavePng(path);
}

} // namespace qz
