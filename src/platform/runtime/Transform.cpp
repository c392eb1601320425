#include "platform/runtime/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace qz {

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

// The z of glm::eulerAngles alone: the UI asks for it per object per frame, and the other two
// angles cost an atan2 and an asin.
float Transform::LocalAngleZ() const {
    return glm::degrees(glm::roll(localRotation));
}

void Transform::SetLocalAngleZ(float degrees) {
    localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

} // namespace qz
