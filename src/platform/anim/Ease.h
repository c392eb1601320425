#pragma once
// Easing curves of tweens: progress in [0, 1] to eased progress (0 at the start, 1 at the end;
// back and elastic curves overshoot on the way).

#include <string_view>

namespace qz {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The curve a tween gets when none is set: starts fast and slows into its end value.
inline constexpr Ease kDefaultEase = Ease::QuadOut;

// Eased progress for `t`, clamped to [0, 1] first.
float ApplyEase(Ease ease, float t);

// "linear", "quadOut", ... for logs and dumps.
std::string_view EaseName(Ease ease);

} // namespace qz
