/*
 * Resolves group settings by walking from an object up through its parents, and keeps a version
 * number that tells buttons when interaction settings may have changed. Enabled groups register in
 * one list shared by all engines. Enabling or disabling a group raises the version at once, while
 * edits to its public flags are found by comparing them with remembered copies.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace qz {
namespace {

struct Groups {
    std::vector<CanvasGroup*> enabled;
    uint64_t version = 1;
    // The engine and frame of the last comparison; a call with the same pair skips the scan.
    const Engine* checkedEngine = nullptr;
    int64_t checkedFrame = -1;
};

Groups& groups() {
    static Groups g;
    return g;
}

// Walks the groups from `object` up; `visit` returns false to stop.
template <class Visit> void EachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
        // walk either.
        if (!g || !g->enabled()) continue;
        if (!visit(*g) || g->ignoreParentGroups) return;
    }
}

} // namespace

void CanvasGroup::OnEnable() {
    groups().enabled.push_back(this);
    // Remembering the flags here keeps the next scan from counting them as a second change.
    seenInteractable_ = interactable;
    seenIgnoreParents_ = ignoreParentGroups;
    ++groups().version;
}

void CanvasGroup::OnDisable() {
    std::erase(groups().enabled, this);
    ++groups().version;
}

uint64_t CanvasGroup::InteractionVersion(const Engine& engine) {
    Groups& g = groups();
    if (g.checkedEngine == &engine && g.checkedFrame == engine.time.frameCount) return g.version;
    g.checkedEngine = &engine;
    g.checkedFrame = engine.time.frameCount;
    bool changed = false;
    // The scan does not stop at the first difference, because each group's remembered flags must
    // be brought up to date; several edits found together raise the version by one.
    for (CanvasGroup* group : g.enabled) {
        if (group->interactable == group->seenInteractable_ &&
            group->ignoreParentGroups == group->seenIgnoreParents_)
            continue;
        group->seenInteractable_ = group->interactable;
        group->seenIgnoreParents_ = group->ignoreParentGroups;
        changed = true;
    }
    if (changed) ++g.version;
    return g.version;
}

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
    // The assignment is also the return value, so the walk ends at the first group that says
    // false.
    EachGroup(object, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    EachGroup(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

} // namespace qz
