#pragma once
// Settings for a whole subtree: `alpha` multiplies the drawing of everything below, and the
// subtree can stop taking pointer hits or stop being interactable (buttons below ignore taps).
// A group with `ignoreParentGroups` is not affected by the groups above it.

#include "platform/runtime/Component.h"

namespace qz {

class CanvasGroup : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    float alpha = 1.0f; // 0..1
    bool interactable = true;
    bool blocksRaycasts = true; // false: pointer hits pass through to what lies beneath
    bool ignoreParentGroups = false;

    // The alpha, interaction and hit settings in force at `object` from all groups above it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
    // A count that moves on whenever a group came, went or changed `interactable` or
    // `ignoreParentGroups`; the groups are looked at once a frame of `engine`. While it stands,
    // InteractableAt gives what it gave before, so buttons tint again only when it moves.
    static uint64_t InteractionVersion(const Engine& engine);

private:
    bool seenInteractable_ = true;
    bool seenIgnoreParents_ = false;
};

} // namespace qz
