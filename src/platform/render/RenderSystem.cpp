#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera2D.h"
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

    // World sprites: hierarchy order, then a stable sort by sorting order.
    std::vector<const SpriteRenderer*> sprites;
    for (GameObject* o : engine_.AllObjects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()); s && s->ActiveAndEnabled())
                sprites.push_back(s);
    }
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    SDL_SetRenderDrawBlendMode(renderer_.sdl(), SDL_BLENDMODE_BLEND);
    for (const SpriteRenderer* s : sprites)
        s->Draw(renderer_.sdl(), renderer_.textures(), view);

    ui_.Draw(engine_);
    renderer_.EndFrame();
}

bool RenderSystem::Screenshot(const std::string& path) {
    renderer_.CaptureNextFrame();
    Render();
    return renderer_.SavePng(path);
}

} // namespace qz
