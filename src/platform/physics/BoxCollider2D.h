#pragma once
// A rectangle collider.

#include "platform/physics/Collider.h"

namespace qz {

class BoxCollider2D : public Collider {
public:
    glm::vec2 size{1.0f}; // in the object's local units

protected:
    ColliderShape ShapeInBody(const Frame2D& placement) const override;
    glm::vec2 SizeSetting() const override { return size; }
};

} // namespace qz
