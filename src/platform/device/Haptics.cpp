/*
 * Turns haptic calls into rumble effects on an SDL haptic device and records each one. Haptic,
 * DefaultVibration and Vibrate all go through Play, which prepares the device if needed, looks up
 * strength and length with RumbleFor, plays the effect and appends the result to the call list.
 * Without a device the call is still recorded, with `rumbled` false. Release undoes Prepare, after
 * which the next call looks for a device again.
 */
#include "platform/device/Haptics.h"

#include <SDL.h>

#include "platform/runtime/Log.h"

namespace qz {

const char* HapticTypeName(HapticType type) {
    switch (type) {
    case HapticType::Selection:
        return "selection";
    case HapticType::Success:
        return "success";
    case HapticType::Warning:
        return "warning";
    case HapticType::Failure:
        return "failure";
    case HapticType::LightImpact:
        return "light_impact";
    case HapticType::MediumImpact:
        return "medium_impact";
    case HapticType::HeavyImpact:
        return "heavy_impact";
    }
    return "selection";
}

std::optional<HapticType> HapticTypeFromNumber(int number) {
    // Compares with the first and last enumerators, so the check holds only while the values stay
    // contiguous: 6 gives HeavyImpact, 7 and -1 give nothing.
    if (number < static_cast<int>(HapticType::Selection) ||
        number > static_cast<int>(HapticType::HeavyImpact))
        return std::nullopt;
    return static_cast<HapticType>(number);
}

Rumble RumbleFor(HapticCallKind kind, HapticType type) {
    // Phone haptics are taps of a few tens of milliseconds; the plain vibration is a long buzz.
    if (kind == HapticCallKind::DeviceVibration) return {1.0f, 400};
    if (kind == HapticCallKind::DefaultVibration) return {0.7f, 200};
    switch (type) {
    case HapticType::Selection:
        return {0.25f, 15};
    case HapticType::Success:
        return {0.5f, 40};
    case HapticType::Warning:
        return {0.6f, 60};
    case HapticType::Failure:
        return {0.8f, 90};
    case HapticType::LightImpact:
        return {0.3f, 20};
    case HapticType::MediumImpact:
        return {0.55f, 35};
    case HapticType::HeavyImpact:
        return {0.9f, 50};
    }
    return {0.5f, 30};
}

Haptics::~Haptics() {
    Release();
}

void Haptics::Prepare() {
    if (prepared_) return;
    // Without SDL running (headless tools, some tests) there is nothing to rumble; look again at
    // the next call, since SDL may start later.
    if (SDL_WasInit(0) == 0) return;
    // Set before the attempts below, so a failed start or a missing device isn't retried on each
    // call; only Release clears it.
    prepared_ = true;
    if (!SDL_WasInit(SDL_INIT_HAPTIC)) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            Log::Info("Haptics: no haptic support here ({}); haptics are recorded only", SDL_GetError());
            return;
        }
        ownsSubsystem_ = true;
    }
    // Stops at the first device that supports and initialises rumble; one that opens but can't
    // rumble is closed at once.
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            device_ = device;
            Log::Info("Haptics: rumbling {}", SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device");
        } else {
            SDL_HapticClose(device);
        }
    }
}

void Haptics::Release() {
    // The device has to be closed while its subsystem still runs. Clearing the fields makes a
    // second Release, such as the destructor's, do nothing.
    if (device_) SDL_HapticClose(device_);
    device_ = nullptr;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    ownsSubsystem_ = false;
    prepared_ = false;
}

void Haptics::Haptic(HapticType type) {
    Play(HapticCallKind::Haptic, type);
}

void Haptics::DefaultVibration() {
    Play(HapticCallKind::DefaultVibration, HapticType::Selection);
}

void Haptics::Vibrate() {
    Play(HapticCallKind::DeviceVibration, HapticType::Selection);
}

void Haptics::Play(HapticCallKind kind, HapticType type) {
    Prepare();
    HapticCall call{kind, type, false};
    if (device_) {
        Rumble rumble = RumbleFor(kind, type);
        call.rumbled = SDL_HapticRumblePlay(device_, rumble.strength, rumble.lengthMs) == 0;
    }
    // At 10000 kept calls the oldest 1000 go in one erase, so the remaining entries are shifted
    // once per thousand calls rather than on each.
    if (calls_.size() >= kMaxKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxKeptCalls / 10);
    calls_.push_back(call);
}

} // namespace qz
