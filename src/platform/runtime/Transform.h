#pragma once
// Local placement of a scene object relative to its parent.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qz {

struct Transform {
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 LocalMatrix() const;
    // Rotation about the z axis in degrees, the only rotation a 2D object uses.
    float LocalAngleZ() const;
    void SetLocalAngleZ(float degrees);
};

} // namespace qz
