#pragma once
// A tappable UI object: a press and release on it (without a drag) runs its click handlers,
// while it is interactable (its own flag and every canvas group above it). While held its target
// graphic (the graphic on the same object unless set) takes `pressedColor`; when not interactable,
// `disabledColor`. The tint is worked out again only when something it depends on changed: the
// press, the button's own flag or activation, or a canvas group's interaction settings. The UI
// looks for such changes once a frame over all live buttons (RefreshTints), not in a hook of each.

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/PointerEvents.h"

namespace qz {

class Engine;
class Graphic;

class Button : public Component, public PointerPressHandler, public PointerClickHandler {
public:
    // The click handlers, run in the order they were added.
    struct ClickEvent {
        std::vector<std::function<void()>> handlers;
        void AddListener(std::function<void()> handler) { handlers.push_back(std::move(handler)); }
        void RemoveAllListeners() { handlers.clear(); }
        size_t Count() const { return handlers.size(); }
    };

    void OnEnable() override;
    void OnDisable() override;
    void Describe(nlohmann::ordered_json& out) const override;

    ClickEvent onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;                         // empty: the graphic on this object
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};  // tint while held
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f}; // tint while not interactable

    // Own flag, enabled, active and allowed by the canvas groups above.
    bool IsInteractable() const;
    // Runs the handlers when interactable; returns whether they ran.
    bool Click();
    bool pressed() const { return pressed_; }

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;

    // Tints again every live button whose own flag or canvas groups changed since its last tint;
    // the UI calls it once a frame.
    static void RefreshTints(const Engine& engine);

private:
    Graphic* Target() const;
    void UpdateTint();
    bool pressed_ = false;
    bool tintedInteractable_ = true;   // `interactable` when the tint was last worked out
    uint64_t tintedGroupsVersion_ = 0; // CanvasGroup::InteractionVersion then
};

// The button on the first active object (hierarchy order) whose path ends with `pathSuffix`
// (a name, or names joined by "/": "panel/btnSound") and whose button is interactable, or null.
// Scripted plays tap buttons through it.
Button* FindClickable(Engine& engine, const std::string& pathSuffix);

} // namespace qz
