#pragma once
// The game's one way to vibrate: puts the player's vibration setting (`isVibrate`) in front of
// the haptic-feedback service. The impact triggers and the plain vibration do nothing while it is
// off; the setting is read at every call, so the settings button applies to the next trigger.

#include "platform/runtime/Engine.h"

class VibrationsManager : public qz::Component {
public:
    // The first instance publishes itself, survives scene changes and prepares the service's
    // haptic generators; a later one removes its own scene object.
    void OnCreate() override;
    // Releases the haptic generators.
    void OnDisable() override;

    void TriggerDefault();      // the device's plain vibration; not gated
    void TriggerVibrate();      // the service's default vibration; gated
    void TriggerSelection();    // type 0; not gated
    void TriggerSuccess();      // type 1; not gated
    void TriggerWarning();      // type 2; not gated
    void TriggerFailure();      // type 3; not gated
    void TriggerLightImpact();  // type 4; gated
    void TriggerMediumImpact(); // type 6 (heavy), not 5: the buttons' feedback; gated
    void TriggerHeavyImpact();  // type 6; gated

    static qz::Ref<VibrationsManager> instance;

private:
    // The record's isVibrate; false (with a line) before the boot has loaded the record.
    static bool VibrationOn();
};
