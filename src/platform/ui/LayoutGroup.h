#pragma once
// Places the object's active children in a row (horizontal) or a column (vertical), inside
// `padding`, `spacing` apart, the whole run aligned by `childAlignment`. With childControlWidth /
// childControlHeight it also sizes the children from their layout inputs (minimum, preferred,
// then flexible share of what is left); with childForceExpand each child takes an equal part of
// the spare room. Children are anchored at the top-left corner while placed. Its own preferred
// size is the children's plus padding and spacing, for a ContentSizeFitter on the same object.

#include "platform/ui/LayoutController.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/TextAnchor.h"

namespace qz {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component, public LayoutSource, public LayoutController {
public:
    void OnEnable() override;
    void OnDisable() override;

    RectOffset padding() const { return padding_; }
    float spacing() const { return spacing_; }
    TextAnchor childAlignment() const { return childAlignment_; }
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void SetPadding(RectOffset p);
    void SetSpacing(float s);
    void SetChildAlignment(TextAnchor a);
    void SetChildControlSize(bool width, bool height);
    void SetChildForceExpand(bool width, bool height);

    // Lays the children out along one axis now.
    void SetLayoutHorizontal() { SetLayout(Axis::Horizontal); }
    void SetLayoutVertical() { SetLayout(Axis::Vertical); }

    bool vertical() const { return vertical_; }

    float MinSize(Axis axis) const override;
    float PreferredSize(Axis axis) const override;
    float FlexibleSize(Axis axis) const override;
    void SetLayout(Axis axis) override;
    bool ControlsSelf() const override { return false; }

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    std::vector<RectTransform*> Children() const;
    Totals Calc(Axis axis) const;
    void ChildSizes(RectTransform& child, Axis axis, float& min, float& pref, float& flex) const;
    float StartOffset(Axis axis, float requiredWithoutPadding) const;
    float Padding(Axis axis) const;

    bool vertical_;
    RectOffset padding_;
    float spacing_ = 0.0f;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
};

} // namespace qz
