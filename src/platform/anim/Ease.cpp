/*
 * Maps a tween's progress onto a curve by calling the matching tweeny easing over the range 0 to
 * 1, so the result is a plain factor that callers scale to their own values. Both functions switch
 * over the enum without a default and end in a linear fallback, so a new curve needs a case in
 * each.
 */
#include "platform/anim/Ease.h"

#include <algorithm>

#include <tweeny/easing.h>

namespace qz {

float ApplyEase(Ease ease, float t) {
    // Only the input is clamped. The result is passed on as it comes, so back and elastic curves
    // can give factors below 0 or above 1.
    t = std::clamp(t, 0.0f, 1.0f);
    using E = tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return E::linear.run(t, 0.0f, 1.0f);
    case Ease::QuadIn:
        // Halfway through, this curve has covered 0.5 * 0.5 = 0.25 of the way; QuadOut mirrors it
        // and has covered 0.75.
        return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::QuadOut:
        return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::QuadInOut:
        return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::CubicIn:
        return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::CubicOut:
        return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::CubicInOut:
        return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::SineIn:
        return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::SineOut:
        return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::SineInOut:
        return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::BackIn:
        return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::BackOut:
        return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::BackInOut:
        return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::ElasticIn:
        return E::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::ElasticOut:
        return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::ElasticInOut:
        return E::elasticInOut.run(t, 0.0f, 1.0f);
    case Ease::BounceIn:
        return E::bounceIn.run(t, 0.0f, 1.0f);
    case Ease::BounceOut:
        return E::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::BounceInOut:
        return E::bounceInOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enum, which then acts as linear.
    return t;
}

// The views point to string literals, so they stay valid for the whole run and can be kept without
// a copy.
std::string_view EaseName(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "linear";
    case Ease::QuadIn:
        return "quadIn";
    case Ease::QuadOut:
        return "quadOut";
    case Ease::QuadInOut:
        return "quadInOut";
    case Ease::CubicIn:
        return "cubicIn";
    case Ease::CubicOut:
        return "cubicOut";
    case Ease::CubicInOut:
        return "cubicInOut";
    case Ease::SineIn:
        return "sineIn";
    case Ease::SineOut:
        return "sineOut";
    case Ease::SineInOut:
        return "sineInOut";
    case Ease::BackIn:
        return "backIn";
    case Ease::BackOut:
        return "backOut";
    case Ease::BackInOut:
        return "backInOut";
    case Ease::ElasticIn:
        return "elasticIn";
    case Ease::ElasticOut:
        return "elasticOut";
    case Ease::ElasticInOut:
        return "elasticInOut";
    case Ease::BounceIn:
        return "bounceIn";
    case Ease::BounceOut:
        return "bounceOut";
    case Ease::BounceInOut:
        return "bounceInOut";
    }
    return "linear";
}

} // namespace qz
