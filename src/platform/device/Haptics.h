#pragma once
// The haptic-feedback service. On a desktop it rumbles the first SDL haptic device that can
// rumble (a game pad, for instance) and does nothing more when there is none; every call is kept
// so tests and the dump can see what the game asked for.

#include <cstdint>
#include <optional>
#include <vector>

struct _SDL_Haptic;

namespace qz {

// The service's haptic types; the numbers are part of its interface.
enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

// "selection", "success", "warning", "failure", "light_impact", "medium_impact", "heavy_impact".
const char* HapticTypeName(HapticType type);
// The type of a service number, nothing outside 0..6.
std::optional<HapticType> HapticTypeFromNumber(int number);

enum class HapticCallKind {
    Haptic,           // a typed haptic, see `type`
    DefaultVibration, // the service's default vibration
    DeviceVibration,  // the device's plain vibration, outside the service
};

struct HapticCall {
    HapticCallKind kind = HapticCallKind::Haptic;
    HapticType type = HapticType::Selection; // meaningful for HapticCallKind::Haptic only
    bool rumbled = false;                    // a device actually rumbled
};

// How a call feels on a rumble device: strength 0..1 for a length in milliseconds.
struct Rumble {
    float strength;
    uint32_t lengthMs;
};
Rumble RumbleFor(HapticCallKind kind, HapticType type);

class Haptics {
public:
    // Calls kept at most; the oldest tenth goes when the list is full.
    static constexpr size_t kMaxKeptCalls = 10000;

    Haptics() = default;
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Opens the rumble device while SDL runs (SDL_INIT_HAPTIC is started for it when needed).
    // Calls prepare on first use anyway; Prepare lets the owner choose the moment.
    void Prepare();
    // Closes the device and gives back the haptic subsystem when this service started it.
    void Release();
    bool HasDevice() const { return device_ != nullptr; }

    void Haptic(HapticType type);
    void DefaultVibration();
    void Vibrate();

    const std::vector<HapticCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    void Play(HapticCallKind kind, HapticType type);

    _SDL_Haptic* device_ = nullptr;
    bool prepared_ = false;      // Prepare ran since the last Release
    bool ownsSubsystem_ = false; // this service started SDL_INIT_HAPTIC
    std::vector<HapticCall> calls_;
};

} // namespace qz
