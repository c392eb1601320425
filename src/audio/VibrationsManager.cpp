/*
 * Passes each trigger on to the device's haptic service; the gated triggers first ask
 * `VibrationOn`, which reads the player record through `DataManager::ins`. The static `instance`
 * marks the one component that owns the haptic generators: `OnCreate` sets it before preparing
 * them, and `OnDisable` compares against it before releasing them. Nothing about the setting is
 * kept here, so a change in the record counts from the next trigger.
 */
#include "audio/VibrationsManager.h"

#include "core/DataManager.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/runtime/Log.h"

using qz::HapticType;

qz::Ref<VibrationsManager> VibrationsManager::instance;

void VibrationsManager::OnCreate() {
    // The reference can still be set after its object was destroyed, so the second test lets a new
    // component take over. The early return keeps a duplicate from preparing the generators a
    // second time.
    if (instance && !instance->gameObject().destroyed()) {
        engine().Destroy(gameObject());
        return;
    }
    instance = SelfRef<VibrationsManager>();
    engine().DontDestroyOnLoad(gameObject());
    qz::Device::Haptic().Prepare();
}

void VibrationsManager::OnDisable() {
    // A duplicate that removes itself must not close the generators the instance uses.
    if (instance.get() == this) qz::Device::Haptic().Release();
}

bool VibrationsManager::VibrationOn() {
    // Until both exist the answer is false, so an early gated trigger is dropped, not kept for
    // later.
    if (!DataManager::ins || !DataManager::ins->playerData) {
        qz::Log::Info("vibration: the player record is not loaded yet; no vibration");
        return false;
    }
    return DataManager::ins->playerData->isVibrate;
}

void VibrationsManager::TriggerDefault() {
    qz::Device::Haptic().Vibrate();
}

void VibrationsManager::TriggerVibrate() {
    if (VibrationOn()) qz::Device::Haptic().DefaultVibration();
}

void VibrationsManager::TriggerSelection() {
    qz::Device::Haptic().Haptic(HapticType::Selection);
}
void VibrationsManager::TriggerSuccess() {
    qz::Device::Haptic().Haptic(HapticType::Success);
}
void VibrationsManager::TriggerWarning() {
    qz::Device::Haptic().Haptic(HapticType::Warning);
}
void VibrationsManager::TriggerFailure() {
    qz::Device::Haptic().Haptic(HapticType::Failure);
}

void VibrationsManager::TriggerLightImpact() {
    if (VibrationOn()) qz::Device::Haptic().Haptic(HapticType::LightImpact);
}

void VibrationsManager::TriggerMediumImpact() {
    if (VibrationOn()) qz::Device::Haptic().Haptic(HapticType::HeavyImpact);
}

void VibrationsManager::TriggerHeavyImpact() {
    if (VibrationOn()) qz::Device::Haptic().Haptic(HapticType::HeavyImpact);
}
