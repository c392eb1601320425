#pragma once
// Settings for a whole subtree: `alpha` multiplies the drawing of everything below, and the
// subtree can stop taking pointer hits or stop being interactable (buttons below ignore taps).
// A group with `ignoreParentGroups` is not affected by the groups above it.

#include "platform/runtime/Component.h"

namespace qz {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f; // 0..1
    bool interactable = true;
    bool blocksRaycasts = true; // false: pointer hits pass through to what lies beneath
    bool ignoreParentGroups = false;

    // The alpha, interaction and hit settings in force at `object` from all groups above it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

} // namespace qz
