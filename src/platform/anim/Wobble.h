#pragma once
// A gentle idle motion on game time: the object rocks about its angle, bobs along its local y and
// breathes in scale, each a sine of `hz` starting at `phase` (turns). It moves from where the
// object stood when the wobble first ran, so it can be put on any picture or UI element that
// nothing else moves. Paused game time holds it still; the same frames give the same motion.

#include <glm/glm.hpp>

#include "platform/runtime/Component.h"

namespace qz {

class Wobble : public Component {
public:
    void OnFrame() override;

    float degrees = 0.0f; // rocking, either way
    float bob = 0.0f;     // local units, either way
    float pulse = 0.0f;   // of the scale, either way
    float hz = 1.0f;
    float phase = 0.0f; // turns

private:
    bool started_ = false;
    glm::vec3 basePosition_{0.0f}, baseScale_{1.0f};
    float baseAngle_ = 0.0f;
    double clock_ = 0.0;
};

} // namespace qz
