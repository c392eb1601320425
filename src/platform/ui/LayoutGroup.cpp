/*
 * Lays out an object's children in a row or column, and reports the size that run would like so
 * that a parent group or a fitter can ask for it. Size questions go through Calc, which adds the
 * children up along the run and takes the largest across it; SetLayout shares out the rectangle's
 * real size from the same child figures. Nothing is cached: children and sizes are read afresh on
 * every call, and the setters only mark the layout dirty when a value changes.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {

void LayoutGroup::OnEnable() {
    LayoutRebuilder::MarkDirty();
}
void LayoutGroup::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

void LayoutGroup::SetPadding(RectOffset p) {
    if (p == padding_) return;
    padding_ = p;
    LayoutRebuilder::MarkDirty();
}

void LayoutGroup::SetSpacing(float s) {
    if (s == spacing_) return;
    spacing_ = s;
    LayoutRebuilder::MarkDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (a == childAlignment_) return;
    childAlignment_ = a;
    LayoutRebuilder::MarkDirty();
}

void LayoutGroup::SetChildControlSize(bool width, bool height) {
    if (control_[0] == width && control_[1] == height) return;
    control_[0] = width;
    control_[1] = height;
    LayoutRebuilder::MarkDirty();
}

void LayoutGroup::SetChildForceExpand(bool width, bool height) {
    if (expand_[0] == width && expand_[1] == height) return;
    expand_[0] = width;
    expand_[1] = height;
    LayoutRebuilder::MarkDirty();
}

// Inactive, destroyed and layout-ignoring children are left out here, so they take neither room
// nor spacing, in the totals as well as in the placement.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (GameObject* c : gameObject().children()) {
        if (!c->activeInHierarchy() || c->destroyed()) continue;
        RectTransform* rt = c->GetComponent<RectTransform>();
        if (rt && !LayoutRebuilder::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::Padding(Axis axis) const {
    return axis == Axis::Horizontal ? padding_.left + padding_.right : padding_.top + padding_.bottom;
}

// A child the group does not size reports its current size as both minimum and preferred, so it
// can't be squeezed in the sums. Force expand lifts the weight to at least 1 even then: the
// child's cell grows while the child keeps its size.
void LayoutGroup::ChildSizes(RectTransform& child, Axis axis, float& min, float& pref, float& flex) const {
    int i = int(axis);
    if (!control_[i]) {
        min = pref = child.Size()[i];
        flex = 0;
    } else {
        min = LayoutRebuilder::MinSize(child, axis);
        pref = LayoutRebuilder::PreferredSize(child, axis);
        flex = LayoutRebuilder::FlexibleSize(child, axis);
    }
    if (expand_[i]) flex = std::max(flex, 1.0f);
}

LayoutGroup::Totals LayoutGroup::Calc(Axis axis) const {
    // True when the asked axis is the one the children follow: vertical for a column, horizontal
    // for a row.
    const bool alongMain = (axis == Axis::Vertical) == vertical_;
    Totals t;
    std::vector<RectTransform*> kids = Children();
    for (RectTransform* c : kids) {
        float min, pref, flex;
        ChildSizes(*c, axis, min, pref, flex);
        if (alongMain) {
            t.min += min;
            t.preferred += pref;
            t.flexible += flex;
        } else {
            t.min = std::max(t.min, min);
            t.preferred = std::max(t.preferred, pref);
            t.flexible = std::max(t.flexible, flex);
        }
    }
    // Three children have two gaps. The count is unsigned, so without the check an empty group
    // would wrap around to a huge number of gaps.
    if (alongMain && kids.size() > 1) {
        t.min += spacing_ * float(kids.size() - 1);
        t.preferred += spacing_ * float(kids.size() - 1);
    }
    t.min += Padding(axis);
    // Keeps preferred at or above the minimum, which the interpolation in SetLayout relies on.
    t.preferred = std::max(t.preferred + Padding(axis), t.min);
    return t;
}

float LayoutGroup::MinSize(Axis axis) const {
    return Calc(axis).min;
}
float LayoutGroup::PreferredSize(Axis axis) const {
    return Calc(axis).preferred;
}
float LayoutGroup::FlexibleSize(Axis axis) const {
    return Calc(axis).flexible;
}

// Distance from the left or top edge to the content, with the room left over split by the
// alignment. A width of 200, paddings of 10 and content of 100 leave 80; at a fraction of 0.5 the
// content starts at 10 + 40 = 50.
float LayoutGroup::StartOffset(Axis axis, float requiredWithoutPadding) const {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    float available = rt ? rt->Size()[int(axis)] : 0.0f;
    float surplus = available - (requiredWithoutPadding + Padding(axis));
    float fraction =
        axis == Axis::Horizontal ? HorizontalFraction(childAlignment_) : VerticalFraction(childAlignment_);
    return (axis == Axis::Horizontal ? padding_.left : padding_.top) + surplus * fraction;
}

namespace {

// Places a child with its top-left anchor, `pos` in from the left (x) or down from the top (y).
void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size, bool setSize) {
    int i = int(axis);
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    if (setSize) {
        glm::vec2 d = child.sizeDelta();
        d[i] = size;
        child.SetSizeDelta(d);
    } else {
        size = child.Size()[i];
    }
    // The position is that of the pivot, so the pivot's share of the size is added to the edge. Y
    // runs up from the top anchor, hence the minus signs: pos 10, height 40 and pivot 0.5 give
    // -30.
    glm::vec2 p = child.anchoredPosition();
    if (axis == Axis::Horizontal)
        p.x = pos + size * child.pivot().x;
    else
        p.y = -pos - size * (1.0f - child.pivot().y);
    child.SetAnchoredPosition(p);
}

} // namespace

void LayoutGroup::SetLayout(Axis axis) {
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    const int i = int(axis);
    const float size = own->Size()[i];
    const bool alongMain = (axis == Axis::Vertical) == vertical_;
    const float alignment =
        axis == Axis::Horizontal ? HorizontalFraction(childAlignment_) : VerticalFraction(childAlignment_);
    std::vector<RectTransform*> kids = Children();

    // Across the run the children don't compete: each is fitted to the inner size by itself. With
    // 100 inside, a child of minimum 20 and preferred 60 takes 60, or the full 100 once it has a
    // flexible weight.
    if (!alongMain) {
        float inner = size - Padding(axis);
        for (RectTransform* c : kids) {
            float min, pref, flex;
            ChildSizes(*c, axis, min, pref, flex);
            float required = std::clamp(inner, min, flex > 0 ? size : pref);
            float start = StartOffset(axis, required);
            if (control_[i]) {
                SetChildAlongAxis(*c, axis, start, required, true);
            } else {
                float inCell = (required - c->Size()[i]) * alignment;
                SetChildAlongAxis(*c, axis, start + inCell, 0, false);
            }
        }
        return;
    }

    Totals t = Calc(axis);
    float pos = axis == Axis::Horizontal ? padding_.left : padding_.top;
    float flexMultiplier = 0;
    // Room beyond the preferred total goes to the flexible weights, or, when there are none,
    // shifts the whole run by the alignment. A size of 300 against 200 preferred with weights
    // adding up to 2 gives 50 per unit of weight.
    float surplus = size - t.preferred;
    if (surplus > 0) {
        if (t.flexible == 0)
            pos = StartOffset(axis, t.preferred - Padding(axis));
        else
            flexMultiplier = surplus / t.flexible;
    }
    // Between the minimum and preferred totals all children shrink by the same fraction: totals of
    // 100 and 200 in a size of 150 put each halfway. Equal totals would divide by zero; 0 is right
    // there because each child's two sizes are then equal too.
    float minMaxLerp = 0;
    if (t.min != t.preferred) minMaxLerp = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    for (RectTransform* c : kids) {
        float min, pref, flex;
        ChildSizes(*c, axis, min, pref, flex);
        float childSize = min + (pref - min) * minMaxLerp + flex * flexMultiplier;
        if (control_[i]) {
            SetChildAlongAxis(*c, axis, pos, childSize, true);
        } else {
            float inCell = (childSize - c->Size()[i]) * alignment;
            SetChildAlongAxis(*c, axis, pos + inCell, 0, false);
        }
        // Advances by the cell, not by the child's own size, so a child that keeps its size still
        // holds the room shared out to it.
        pos += childSize + spacing_;
    }
}

} // namespace qz
