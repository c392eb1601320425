#pragma once
// The orthographic world camera: `orthographicSize` is half the visible world height in units
// (5: the 1920-pixel-high screen shows 10 units, 192 pixels per unit), centred on its object's
// position (the origin by default). World y is up; screen pixels are y down.

#include <glm/glm.hpp>

#include "platform/runtime/Component.h"

namespace qz {

// The conversion itself, usable without a scene object.
struct OrthoView {
    glm::vec2 center{0.0f};             // world point at the middle of the screen
    float size = 5.0f;                  // half the visible height, world units
    glm::vec2 screen{1080.0f, 1920.0f}; // screen pixels

    float PixelsPerUnit() const { return screen.y / (2.0f * size); }
    // Half the visible width and height in world units.
    glm::vec2 HalfExtents() const { return {size * screen.x / screen.y, size}; }
    glm::vec2 WorldToScreen(glm::vec2 world) const;
    glm::vec2 ScreenToWorld(glm::vec2 screenPoint) const;
};

class Camera2D : public Component {
public:
    float orthographicSize = 5.0f;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f}; // clear colour, RGBA 0..1

    OrthoView View() const;
    glm::vec2 WorldToScreen(glm::vec2 world) const { return View().WorldToScreen(world); }
    glm::vec2 ScreenToWorld(glm::vec2 screenPoint) const { return View().ScreenToWorld(screenPoint); }

    // The first active camera in hierarchy order, or null.
    static Camera2D* Main(Engine& engine);
};

} // namespace qz
