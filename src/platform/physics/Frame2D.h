#pragma once
// Where a scene object lies in the screen plane: what the 2D world sees of its transform.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace qz {

class GameObject;

struct Frame2D {
    glm::vec2 position{0.0f}; // world units
    float angle = 0.0f;       // radians, counter-clockwise: the object's x axis projected on the plane
    glm::vec2 scale{1.0f};    // world lengths of the object's unit x and y axes

    bool operator==(const Frame2D&) const = default;
};

// The frame of an object from its world matrix. An object turned out of the screen plane (a pivot
// whose forward axis lies along gravity) keeps the in-plane part of its turn: its 2D y axis is the
// 2D x axis turned a quarter counter-clockwise.
Frame2D FrameOf(const GameObject& object);

// FrameOf kept for one object: taken again only when the object's world matrix was computed
// anew. The world reads every body's and collider's frame each step; most have not moved.
struct FrameMemo {
    uint64_t stamp = 0; // the world matrix's stamp `frame` was taken at
    Frame2D frame;
};
Frame2D FrameOf(const GameObject& object, FrameMemo& memo);

// `inner` expressed in `outer`'s position and angle (scale stays `inner`'s).
Frame2D RelativeFrame(const Frame2D& outer, const Frame2D& inner);

glm::vec2 Rotate(glm::vec2 v, float radians);

// Puts `object` at a 2D pose (world position x, y and, when given, angle in radians), keeping its
// world z and any turn it has out of the screen plane.
void PlaceInPlane(GameObject& object, glm::vec2 position, std::optional<float> angle);
// The same, given the object's frame now.
void PlaceInPlane(GameObject& object, const Frame2D& now, glm::vec2 position, std::optional<float> angle);

} // namespace qz
