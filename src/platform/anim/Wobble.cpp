/*
 * Swings angle, height and scale around the pose captured on the first run; each frame is computed
 * afresh from that pose and the clock, so errors do not build up.
 */
#include "platform/anim/Wobble.h"

#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace qz {

void Wobble::OnFrame() {
    Transform& t = gameObject().transform;
    if (!started_) {
        started_ = true;
        basePosition_ = t.localPosition;
        baseScale_ = t.localScale;
        baseAngle_ = t.LocalAngleZ();
    }
    clock_ += engine().time.deltaTime;
    const double turn = 2 * 3.14159265358979 * (clock_ * hz + phase);
    const float s = float(std::sin(turn));
    if (degrees != 0.0f) t.SetLocalAngleZ(baseAngle_ + degrees * s);
    if (bob != 0.0f) t.localPosition = basePosition_ + glm::vec3(0.0f, bob * s, 0.0f);
    // Cosine runs a quarter turn ahead of the sine: at turn 0 the scale is at 1 + pulse while the
    // angle is at its base.
    if (pulse != 0.0f) t.localScale = baseScale_ * (1.0f + pulse * float(std::cos(turn)));
}

} // namespace qz
