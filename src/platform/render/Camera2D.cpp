#include "platform/render/Camera2D.h"

#include "platform/runtime/Engine.h"

namespace qz {

glm::vec2 OrthoView::WorldToScreen(glm::vec2 world) const {
    float ppu = PixelsPerUnit();
    return {screen.x * 0.5f + (world.x - center.x) * ppu, screen.y * 0.5f - (world.y - center.y) * ppu};
}

glm::vec2 OrthoView::ScreenToWorld(glm::vec2 p) const {
    float ppu = PixelsPerUnit();
    return {center.x + (p.x - screen.x * 0.5f) / ppu, center.y - (p.y - screen.y * 0.5f) / ppu};
}

OrthoView Camera2D::View() const {
    OrthoView v;
    v.center = glm::vec2(gameObject().WorldPosition());
    v.size = orthographicSize;
    return v;
}

Camera2D* Camera2D::Main(Engine& engine) {
    for (GameObject* o : engine.AllObjects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        if (auto* c = o->GetComponent<Camera2D>(); c && c->enabled()) return c;
    }
    return nullptr;
}

} // namespace qz
