#pragma once
// Where a UI rectangle sits: a local frame with its origin at the rectangle's pivot, and the
// affine map from that frame to canvas units (origin at the canvas's bottom-left corner, y up,
// reference pixels).

#include <array>

#include <glm/glm.hpp>

namespace qz {

struct RectPlacement {
    glm::mat3 toCanvas{1.0f}; // local (pivot origin) to canvas units
    glm::vec2 size{0.0f};     // rectangle size, canvas units (before the object's scale)
    glm::vec2 pivot{0.5f};    // fraction of the size the local origin sits at

    glm::vec2 Min() const { return -pivot * size; } // local bottom-left corner
    glm::vec2 Max() const { return Min() + size; }
    glm::vec2 ToCanvas(glm::vec2 local) const { return glm::vec2(toCanvas * glm::vec3(local, 1.0f)); }
    glm::vec2 ToLocal(glm::vec2 canvasPoint) const {
        return glm::vec2(glm::inverse(toCanvas) * glm::vec3(canvasPoint, 1.0f));
    }
    // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> Corners() const {
        glm::vec2 a = Min(), b = Max();
        return {ToCanvas(a), ToCanvas({a.x, b.y}), ToCanvas(b), ToCanvas({b.x, a.y})};
    }
    bool Contains(glm::vec2 canvasPoint) const {
        glm::vec2 l = ToLocal(canvasPoint), a = Min(), b = Max();
        return l.x >= a.x && l.x <= b.x && l.y >= a.y && l.y <= b.y;
    }
};

} // namespace qz
