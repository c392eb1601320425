#pragma once
// The layout pass. Anything that changes a layout input (a rectangle's size or anchors, a
// label's text, an object turned on or off under a UI tree, a group's or fitter's settings) marks
// the layout dirty; the pass then runs once, at most every frame, for every canvas: first the
// horizontal axis top-down, then the vertical one (a wrapped label's height needs its width), then
// size listeners hear about rectangles whose size changed. Nothing is recomputed while nothing
// changes.

#include <cstdint>

#include "platform/ui/RectTransform.h"

namespace qz {

class Engine;

class LayoutRebuilder {
public:
    static void MarkDirty();
    static bool IsDirty();
    // Runs the pass over every canvas when something changed; repeats (up to 3 times) while the
    // pass itself changed inputs, so chains of fitters settle in one frame.
    static void RebuildIfDirty(Engine& engine);
    // Lays out the subtree at `root` now, both axes.
    static void ForceRebuild(RectTransform& root);
    // Lays out one axis of the subtree at `root` now.
    static void RebuildAxis(RectTransform& root, Axis axis);

    // Layout inputs of a rectangle (0 when no component has an opinion).
    static float MinSize(const RectTransform& rect, Axis axis);
    // Never below the minimum size.
    static float PreferredSize(const RectTransform& rect, Axis axis);
    static float FlexibleSize(const RectTransform& rect, Axis axis);
    // True when a LayoutElement asks its parent's group to leave it alone.
    static bool IgnoresLayout(const RectTransform& rect);

    // Full passes run since the start (tests check that an unchanged UI costs none).
    static uint64_t PassCount();
};

} // namespace qz
