#pragma once
// The sound and vibration toggles, shared by the menu's drop-down and the settings popup. A
// toggle button has two indicator children, "on" and "off"; exactly one of them shows.

#include "platform/runtime/Engine.h"

namespace SettingToggles {

inline constexpr const char* kOnIndicator = "on";
inline constexpr const char* kOffIndicator = "off";

// Shows the on-indicator of `button` when `on`, the off-indicator otherwise.
void ShowIndicator(const qz::Ref<qz::GameObject>& button, bool on);
// Sets both buttons from the player record (vibration first, then sound).
void ShowFromRecord(const qz::Ref<qz::GameObject>& btnSound, const qz::Ref<qz::GameObject>& btnVibration);
// Medium haptic, the indicator of the new state, then music and effects switched together.
void ToggleSound(const qz::Ref<qz::GameObject>& btnSound);
// Turning on: indicator, isVibrate, then a medium haptic that now plays. Turning off: no haptic.
void ToggleVibration(const qz::Ref<qz::GameObject>& btnVibration);

} // namespace SettingToggles
