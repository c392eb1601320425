/*
 * Sizes a RectTransform to a width-to-height ratio, deriving one side from the other or measuring
 * against the parent. Setters and enable changes only mark the layout dirty; SetLayout does the
 * sizing, and each active mode acts on just one of the two axis passes.
 */
#include "platform/ui/AspectRatioFitter.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {

void AspectRatioFitter::OnEnable() {
    LayoutRebuilder::MarkDirty();
}
void AspectRatioFitter::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    LayoutRebuilder::MarkDirty();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    // The negated test also rejects NaN, which would spread through the divisions in SetLayout.
    if (ratio == ratio_ || !(ratio > 0)) return;
    ratio_ = ratio;
    LayoutRebuilder::MarkDirty();
}

void AspectRatioFitter::ApplyNow() {
    SetLayout(Axis::Horizontal);
    SetLayout(Axis::Vertical);
}

void AspectRatioFitter::SetLayout(Axis axis) {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    switch (mode_) {
    case AspectMode::None:
        return;
    case AspectMode::WidthControlsHeight:
        if (axis == Axis::Vertical) rt->SetSizeWithCurrentAnchors(Axis::Vertical, rt->Size().x / ratio_);
        return;
    case AspectMode::HeightControlsWidth:
        if (axis == Axis::Horizontal) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, rt->Size().y * ratio_);
        return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        if (axis != Axis::Horizontal) return; // both axes at once
        RectTransform* parent = rt->parentRect();
        glm::vec2 p = parent ? parent->Size() : glm::vec2(1080.0f, 1920.0f);
        if (p.x <= 0 || p.y <= 0) return;
        // For a 1080 by 1920 parent and ratio 1, 0.5625 < 1: fitting takes the width, giving 1080
        // by 1080, and enveloping takes the height, giving 1920 by 1920.
        bool widthLimits = (p.x / p.y < ratio_) == (mode_ == AspectMode::FitInParent);
        glm::vec2 size = widthLimits ? glm::vec2(p.x, p.x / ratio_) : glm::vec2(p.y * ratio_, p.y);
        rt->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        rt->SetAnchoredPosition(glm::vec2(0.0f));
        // With anchors stretched over the parent, the delta is relative to its size: 1080 by 1080
        // there becomes (0, -840).
        rt->SetSizeDelta(size - p);
        return;
    }
    }
}

} // namespace qz
