/*
 * Resizes an object to the minimum or preferred size that LayoutRebuilder reports for it, one axis
 * at a time. Changes of mode, activation or rectangle size only mark the layout dirty; SetLayout
 * does the resizing, and ApplyNow forces a rebuild of the subtree at once.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::MarkDirty();
}
void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (mode == fit_[0]) return;
    fit_[0] = mode;
    LayoutRebuilder::MarkDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode == fit_[1]) return;
    fit_[1] = mode;
    LayoutRebuilder::MarkDirty();
}

void ContentSizeFitter::SetLayout(Axis axis) {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    // The axis value is the index into fit_: 0 is horizontal and 1 is vertical, as in the two
    // setters.
    FitMode mode = fit_[int(axis)];
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutRebuilder::MinSize(*rt, axis)
                                          : LayoutRebuilder::PreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::ApplyNow() {
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuild(*rt);
}

void ContentSizeFitter::OnRectSizeChanged() {
    LayoutRebuilder::MarkDirty();
}

} // namespace qz
