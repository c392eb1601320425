/*
 * Marks the layout dirty when a graphic comes or goes, since its preferred size can affect the
 * layout.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {

void Graphic::OnEnable() {
    LayoutRebuilder::MarkDirty();
}
void Graphic::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

} // namespace qz
