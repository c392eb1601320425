#pragma once
// A circle collider. Under a non-uniform scale it takes the larger of the two axes.

#include "platform/physics/Collider.h"

namespace qz {

class CircleCollider2D : public Collider {
public:
    float radius = 0.5f; // in the object's local units

protected:
    ColliderShape ShapeInBody(const Frame2D& placement) const override;
    glm::vec2 SizeSetting() const override { return {radius, 0.0f}; }
};

} // namespace qz
