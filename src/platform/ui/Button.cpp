#include "platform/ui/Button.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace qz {
namespace {

// The buttons between OnEnable and OnDisable, in the order they came (one engine at a time).
std::vector<Button*>& LiveButtons() {
    static std::vector<Button*> live;
    return live;
}

} // namespace

void Button::OnEnable() {
    LiveButtons().push_back(this);
    UpdateTint();
}

void Button::OnDisable() {
    std::erase(LiveButtons(), this);
    pressed_ = false;
    UpdateTint();
}

void Button::RefreshTints(const Engine& engine) {
    const uint64_t groups = CanvasGroup::InteractionVersion(engine);
    for (Button* b : LiveButtons())
        if (b->interactable != b->tintedInteractable_ || b->tintedGroupsVersion_ != groups) b->UpdateTint();
}

void Button::Describe(nlohmann::ordered_json& out) const {
    out["interactable"] = IsInteractable();
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Button::UpdateTint() {
    tintedInteractable_ = interactable;
    tintedGroupsVersion_ = CanvasGroup::InteractionVersion(engine());
    Graphic* g = Target();
    if (!g) return;
    if (!IsInteractable())
        g->stateTint = disabledColor;
    else if (pressed_)
        g->stateTint = pressedColor;
    else
        g->stateTint = glm::vec4(1.0f);
}

bool Button::IsInteractable() const {
    return interactable && ActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    if (engine().TapsHeld()) {
        Log::Info("tap on {} ignored: the scene is changing", gameObject().name);
        return true; // it reached the button; the game lets it pass
    }
    // A handler may add handlers or destroy this button; run the ones there were.
    std::vector<std::function<void()>> handlers = onClick.handlers;
    for (auto& h : handlers)
        if (h) h();
    return true;
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    UpdateTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateTint();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

Button* FindClickable(Engine& engine, const std::string& pathSuffix) {
    for (GameObject* o : engine.AllObjects()) {
        if (!o->PathEndsWith(pathSuffix) || !o->activeInHierarchy() || o->destroyed()) continue;
        if (Button* b = o->GetComponent<Button>(); b && b->IsInteractable()) return b;
    }
    return nullptr;
}

} // namespace qz
