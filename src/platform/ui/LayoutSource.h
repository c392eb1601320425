#pragma once
// What a UI object asks of the layout: its minimum, preferred and flexible size along an axis.
// A value below zero means "no opinion"; among the components of one object the highest
// priority with an opinion wins and ties take the largest value.

#include "platform/ui/RectTransform.h"

namespace qz {

class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float MinSize(Axis) const { return -1.0f; }
    virtual float PreferredSize(Axis) const { return -1.0f; }
    virtual float FlexibleSize(Axis) const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

} // namespace qz
