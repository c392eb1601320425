/*
 * Marks the layout for rebuilding when a graphic comes or goes, and passes on replaced pictures
 * for release.
 */
#include "platform/ui/Graphic.h"

#include "platform/render/Textures.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {

void Graphic::OnEnable() {
    LayoutRebuilder::MarkDirty();
}
void Graphic::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

void Graphic::ReleaseReplaced(MeshContext& ctx) const {
    // Without textures the path is kept, so a later drawing can still offer it.
    if (replaced_.empty() || !ctx.textures) return;
    ctx.textures->ReleaseIfUnused(replaced_);
    replaced_.clear();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

} // namespace qz
