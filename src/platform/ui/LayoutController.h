#pragma once
// A component that sets rectangle sizes during a layout pass: fitters size their own object
// (self controllers, run first), layout groups size and place the object's children.

#include "platform/ui/RectTransform.h"

namespace qz {

class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayout(Axis axis) = 0;
    virtual bool ControlsSelf() const = 0;
};

} // namespace qz
