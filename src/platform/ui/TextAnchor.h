#pragma once
// Nine ways to align content in a rectangle (labels, layout groups), upper row first.

namespace qz {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom (down from the top edge).
inline float VerticalFraction(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

} // namespace qz
