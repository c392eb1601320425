#pragma once
// The liquid in the cup: one body hanging from the gravity pivot, whose offset along the pivot's
// forward (gravity) axis is the fill level L (-2.8 full; larger is emptier). It fills the cup at
// the start and after a shake, drains while the liquid touches the top wall (the player drinks),
// pours the milk in the first build step, and plays the drinking and topping sounds.

#include <cstdint>
#include <optional>

#include "platform/runtime/Engine.h"

class RealWorldGravity;

class WaterPivot : public qz::Component {
public:
    void OnFirstActive() override;
    void OnTriggerBegin(qz::Collider& other) override;
    void OnTriggerEnd(qz::Collider& other) override;
    void OnFrame() override;

    // A new fill routine, for the caller to start on a component of its choice.
    qz::Routine FillFullWater();

    static constexpr const char* topTrigger = "topTrigger";
    static constexpr const char* topping = "topping"; // a ball that has not yet touched the liquid
    static constexpr const char* Untagged = "Untagged";
    // The liquid's contact category. A ball stops meeting the liquid once it has touched it, so a
    // full cup does not test every ball against the liquid every step.
    static constexpr uint16_t kLiquidContact = 2;
    bool canPourOut = false;                      // the liquid touches the top wall
    qz::Ref<qz::GameObject> _transformWaterPivot; // the liquid body, a child of the gravity pivot
    qz::Ref<RealWorldGravity> realWorldGravity;
    bool isFilling = false;
    std::optional<qz::RoutineHandle> routineDrinking; // the pending clear of the drinking flag

    static constexpr float kFull = -2.8f;          // L of a full cup
    static constexpr float kDrinkRate = 0.9f;      // units/s while touching the top wall
    static constexpr float kUpsideDownRate = 1.8f; // units/s while gravity points up the screen
    static constexpr float kMaxDrainPerFrame = 1;  // units: a long frame drains no more than this
    static constexpr float kPourRate = 1;          // units/s while the finger pours the milk

private:
    float Level() const;
    void SetLevel(float level);
    // Waits 2 s, then clears the drinking flag.
    qz::Routine StopDrinkingLater();
    void Drain();
};
