#pragma once
// A row of children, left to right (see LayoutGroup).

#include "platform/ui/LayoutGroup.h"

namespace qz {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

} // namespace qz
