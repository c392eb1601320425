/*
 * Holds one object's layout overrides. A setter that really changes a value, like switching the
 * component on or off, only marks the layout dirty, so the new numbers reach the rectangles in the
 * next layout pass, not at once.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/LayoutRebuilder.h"

namespace qz {

void LayoutElement::OnEnable() {
    LayoutRebuilder::MarkDirty();
}
void LayoutElement::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignore == ignoreLayout_) return;
    ignoreLayout_ = ignore;
    LayoutRebuilder::MarkDirty();
}

void LayoutElement::SetMinSize(glm::vec2 size) {
    if (size == min_) return;
    min_ = size;
    LayoutRebuilder::MarkDirty();
}

void LayoutElement::SetPreferredSize(glm::vec2 size) {
    if (size == preferred_) return;
    preferred_ = size;
    LayoutRebuilder::MarkDirty();
}

void LayoutElement::SetFlexibleSize(glm::vec2 weights) {
    if (weights == flexible_) return;
    flexible_ = weights;
    LayoutRebuilder::MarkDirty();
}

} // namespace qz
