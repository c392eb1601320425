/*
 * Places the box in its body's frame: its offset is scaled, then turned, then moved.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace qz {

ColliderShape BoxCollider2D::ShapeInBody(const Frame2D& placement) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = placement.position + Rotate(offset * placement.scale, placement.angle);
    // Size 2 at scale 3 gives 3.
    s.halfSize = glm::abs(size * placement.scale) * 0.5f;
    s.angle = placement.angle;
    return s;
}

} // namespace qz
