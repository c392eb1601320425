#pragma once
// Sizes its own object to its content: along each axis, unconstrained (left alone), the minimum
// size or the preferred size of the object's layout inputs (a label's text, a layout group's
// children). It runs in the layout pass, or at once through SetLayoutHorizontal/Vertical or
// ApplyNow. Derived fitters can follow size changes through OnRectSizeChanged.

#include "platform/ui/LayoutController.h"

namespace qz {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component, public LayoutController, public RectSizeListener {
public:
    void OnEnable() override;
    void OnDisable() override;

    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    void SetHorizontalFit(FitMode mode);
    void SetVerticalFit(FitMode mode);

    // Applies the fit along one axis now.
    void SetLayoutHorizontal() { SetLayout(Axis::Horizontal); }
    void SetLayoutVertical() { SetLayout(Axis::Vertical); }
    // Lays out this object's subtree now (both axes), then applies the fit.
    void ApplyNow();

    void SetLayout(Axis axis) override;
    bool ControlsSelf() const override { return true; }
    // The object's rectangle changed size: marks the layout for rebuilding.
    void OnRectSizeChanged() override;

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace qz
