#include "platform/physics/Frame2D.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/GameObject.h"

namespace qz {

namespace {

Frame2D FrameOfMatrix(const glm::mat4& m) {
    Frame2D f;
    f.position = {m[3].x, m[3].y};
    // Column lengths are never negative, so mirroring does not show in the scale.
    f.scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))};
    const glm::vec2 x{m[0].x, m[0].y};
    // The y axis runs 90 degrees ahead of x, so an upright y axis gives 90 - 90 = 0.
    const glm::vec2 y{m[1].x, m[1].y};
    // An x axis that points out of the screen has no direction in the plane; the y axis has.
    if (glm::length(x) > 1e-4f * f.scale.x)
        f.angle = std::atan2(x.y, x.x);
    else if (glm::length(y) > 1e-4f * f.scale.y)
        f.angle = std::atan2(y.y, y.x) - glm::radians(90.0f);
    return f;
}

} // namespace

Frame2D FrameOf(const GameObject& object) {
    uint64_t stamp;
    return FrameOfMatrix(object.WorldMatrix(stamp));
}

Frame2D FrameOf(const GameObject& object, FrameMemo& memo) {
    uint64_t stamp;
    const glm::mat4& m = object.WorldMatrix(stamp);
    // The matrix is taken apart again only when its stamp has changed.
    if (stamp != memo.stamp) {
        memo.frame = FrameOfMatrix(m);
        memo.stamp = stamp;
    }
    return memo.frame;
}

Frame2D RelativeFrame(const Frame2D& outer, const Frame2D& inner) {
    Frame2D r;
    // With outer at (1, 0) turned 90 degrees, inner at (1, 2) comes out at (2, 0). The scale stays
    // the world scale.
    r.position = Rotate(inner.position - outer.position, -outer.angle);
    r.angle = inner.angle - outer.angle;
    r.scale = inner.scale;
    return r;
}

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

namespace {

glm::quat WorldRotation(const GameObject* object) {
    glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
    for (; object; object = object->parent())
        q = object->transform.localRotation * q;
    return q;
}

} // namespace

void PlaceInPlane(GameObject& object, glm::vec2 position, std::optional<float> angle) {
    PlaceInPlane(object, FrameOf(object), position, angle);
}

void PlaceInPlane(GameObject& object, const Frame2D& now, glm::vec2 position, std::optional<float> angle) {
    if (now.position != position) {
        object.SetWorldPosition({position.x, position.y, object.WorldPosition().z});
        object.TransformChanged();
    }
    if (!angle || now.angle == *angle) return;
    const GameObject* parent = object.parent();
    // Under parents with no turn at all, the world rotation's parts are the object's own but for
    // the sign of a zero, which their size does not see.
    const bool unturnedAbove = !parent || parent->UnturnedChain();
    const glm::quat world = unturnedAbove ? object.transform.localRotation : WorldRotation(&object);
    const glm::vec3 z{0.0f, 0.0f, 1.0f};
    glm::quat turned;
    // A turn about z alone is set outright, so repeated steps do not gather rounding.
    if (std::abs(world.x) < 1e-6f && std::abs(world.y) < 1e-6f)
        turned = glm::angleAxis(*angle, z);
    else
        turned = glm::angleAxis(*angle - now.angle, z) * WorldRotation(&object);
    const glm::quat above = parent ? parent->WorldRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    object.transform.localRotation = glm::normalize(glm::inverse(above) * turned);
    object.TransformChanged();
}

} // namespace qz
