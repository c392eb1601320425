#pragma once
// A column of children, top to bottom (see LayoutGroup).

#include "platform/ui/LayoutGroup.h"

namespace qz {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

} // namespace qz
