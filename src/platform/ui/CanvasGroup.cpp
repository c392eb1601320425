#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/GameObject.h"

namespace qz {
namespace {

// Walks the groups from `object` up; `visit` returns false to stop.
template <class Visit> void EachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!visit(*g) || g->ignoreParentGroups) return;
    }
}

} // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    EachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    EachGroup(object, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    EachGroup(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

} // namespace qz
