#pragma once
// Counts shake frames: frames in which the accelerometer reading jumps away from its slowly
// following average by 2 g or more. Armed by an empty cup (six frames refill it) and by the build's
// shaking step (21 frames mix the drink).

#include <glm/glm.hpp>

#include "platform/runtime/Engine.h"

class RealWorldGravity;
class WaterPivot;

class ShakeDetection : public qz::Component {
public:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnFrame() override;

    // Arms the detector with a fresh count; gravity's direction (not the physics) turns straight
    // down, and so does the liquid's pivot.
    void CanShake();

    static qz::Ref<ShakeDetection> ins;
    qz::Ref<RealWorldGravity> realWorldGravity;
    qz::Ref<WaterPivot> waterPivot;
    float accelerometerUpdateInterval = 1.0f / 60.0f; // s, the assumed time between readings
    float lowPassKernelWidthInSeconds = 1.0f;         // s, the averaging window
    float shakeDetectionThreshold = 2.0f;             // g; holds its square after set-up
    float lowPassFilterFactor = 0;                    // weight of a new reading, set at set-up
    glm::vec3 lowPassValue{0.0f};                     // running average of the reading, g
    bool canShake = false;
    int countShake = 0; // shake frames since arming

    static constexpr int kRefillShakes = 6;
    static constexpr int kMixShakes = 21;
};
