#pragma once
// A content-size fitter that also keeps another rectangle (`target`, by default its parent) the
// size of its own plus `extend`, whenever its own size changes.

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"

class ContentSizeFitterExtend : public qz::ContentSizeFitter {
public:
    // Marks the layout for rebuilding, then UpdateSize().
    void OnRectSizeChanged() override;
    // Takes the parent as the target when none is set, then sizes the target.
    void UpdateSize();

    glm::vec2 extend{130, 110};        // canvas units added to this rectangle's size
    qz::Ref<qz::RectTransform> target; // empty: the parent's rectangle, remembered on first use
};
