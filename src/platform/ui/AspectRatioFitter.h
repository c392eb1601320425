#pragma once
// Keeps its object's rectangle at `aspectRatio` (width / height):
//   WidthControlsHeight  height = width / ratio
//   HeightControlsWidth  width = height x ratio
//   FitInParent          the largest rectangle of that shape inside the parent, centred
//   EnvelopeParent       the smallest rectangle of that shape covering the parent, centred
// The two parent modes stretch the anchors over the parent and set the size through sizeDelta.

#include "platform/ui/LayoutController.h"

namespace qz {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class AspectRatioFitter : public Component, public LayoutController {
public:
    void OnEnable() override;
    void OnDisable() override;

    AspectMode aspectMode() const { return mode_; }
    float aspectRatio() const { return ratio_; }
    void SetAspectMode(AspectMode mode);
    void SetAspectRatio(float ratio);
    // Applies the fit now.
    void ApplyNow();

    void SetLayout(Axis axis) override;
    bool ControlsSelf() const override { return true; }

private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1.0f;
};

} // namespace qz
