/*
 * Compares each reading with a running average and counts the frames that differ enough, but only
 * while armed and while the current mode's conditions hold. Build mode ends the count by moving to
 * the next step; otherwise the count starts the liquid's refill. Reaching either goal disarms the
 * detector, and CanShake arms it again from zero.
 */
#include "drink_scene/ShakeDetection.h"

#include <algorithm>

#include "analytics/EventName.h"
#include "analytics/FirebaseManager.h"
#include "audio/VibrationsManager.h"
#include "core/GameManager.h"
#include "drink_scene/IngameManager.h"
#include "drink_scene/RealWorldGravity.h"
#include "drink_scene/WaterPivot.h"
#include "platform/input/Input.h"
#include "platform/runtime/Log.h"

qz::Ref<ShakeDetection> ShakeDetection::ins;

void ShakeDetection::OnCreate() {
    ins = SelfRef<ShakeDetection>();
}

void ShakeDetection::OnFirstActive() {
    // Squared in place so OnFrame can compare squared lengths without a root: 2 g becomes 4. This
    // must run once only, since a second pass would give 16.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    // With the defaults this is (1/60) / 1, so each reading moves the average about 1.7% of the
    // way.
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    // Starting from the current reading keeps plain gravity from looking like a jump away from
    // zero.
    lowPassValue = qz::Input::Get().acceleration;
}

void ShakeDetection::CanShake() {
    countShake = 0;
    canShake = true;
    if (realWorldGravity) {
        realWorldGravity->gyroRot = {0.0f, -8.0f, 0.0f};
        realWorldGravity->TurnPivotDown();
    }
}

void ShakeDetection::OnFrame() {
    if (!canShake) return;
    IngameManager* scene = IngameManager::ins.get();
    const bool buildMode = GameManager::ins && GameManager::ins->modeGame == ModeGame::diyMode;
    if (buildMode) {
        if (!scene || scene->step != diyStep::step4) return;
    } else {
        const bool empty = realWorldGravity && realWorldGravity->outOfWater;
        const bool noTopping = scene && scene->countTotalTopping == 0;
        const bool filling = waterPivot && waterPivot->isFilling;
        if (!empty || !noTopping || filling) return;
    }

    const glm::vec3 a = qz::Input::Get().acceleration;
    const float t = std::clamp(lowPassFilterFactor, 0.0f, 1.0f);
    lowPassValue = lowPassValue + (a - lowPassValue) * t;
    // The average has already moved toward the reading, so the difference is 59/60 of the jump at
    // the default weight: 2.05 g leaves about 2.016 and counts, 2.03 g leaves about 1.996 and does
    // not.
    const glm::vec3 delta = a - lowPassValue;
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z < shakeDetectionThreshold) return;

    if (VibrationsManager::instance) VibrationsManager::instance->TriggerMediumImpact();
    // Quiet frames do not reset the count, so the shakes need not be consecutive.
    countShake++;
    if (buildMode) {
        if (countShake >= kMixShakes) {
            canShake = false;
            // scene cannot be null here, because build mode returned above without one.
            scene->ChangeStep(diyStep::step5);
        }
        return;
    }
    if (countShake >= kRefillShakes) {
        qz::Log::Info("bom day chat long");
        if (waterPivot)
            StartRoutine(waterPivot->FillFullWater());
        else
            qz::Log::Error("drink scene: no liquid to refill");
        canShake = false;
        if (FirebaseManager::ins) FirebaseManager::ins->LogEvent(EventName::refill_play);
    }
}
