#pragma once
// Overrides the layout inputs of its object (any value below zero leaves that input to the
// object's other components), or takes the object out of its parent's layout group.

#include "platform/ui/LayoutSource.h"

namespace qz {

class LayoutElement : public Component, public LayoutSource {
public:
    void OnEnable() override;
    void OnDisable() override;

    bool ignoreLayout() const { return ignoreLayout_; }
    glm::vec2 minSize() const { return min_; }
    glm::vec2 preferredSize() const { return preferred_; }
    glm::vec2 flexibleSize() const { return flexible_; }
    void SetIgnoreLayout(bool ignore);
    void SetMinSize(glm::vec2 size);
    void SetPreferredSize(glm::vec2 size);
    void SetFlexibleSize(glm::vec2 weights);

    float MinSize(Axis a) const override { return min_[int(a)]; }
    float PreferredSize(Axis a) const override { return preferred_[int(a)]; }
    float FlexibleSize(Axis a) const override { return flexible_[int(a)]; }
    int LayoutPriority() const override { return 1; }

private:
    bool ignoreLayout_ = false;
    glm::vec2 min_{-1.0f};
    glm::vec2 preferred_{-1.0f};
    glm::vec2 flexible_{-1.0f};
};

} // namespace qz
