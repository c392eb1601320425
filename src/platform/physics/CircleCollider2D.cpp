/*
 * Places the circle in its body's frame; the offset is scaled before it is turned.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace qz {

ColliderShape CircleCollider2D::ShapeInBody(const Frame2D& placement) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = placement.position + Rotate(offset * placement.scale, placement.angle);
    // Radius 0.5 at scale (2, 3) gives 1.5.
    s.radius = std::abs(radius) * std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
    return s;
}

} // namespace qz
