#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Mask.h"

namespace qz {
namespace {

// The first active, enabled component implementing H on `object` or above it.
template <class H> Component* FindHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->ActiveAndEnabled()) return c.get();
    }
    return nullptr;
}

template <class H> H* As(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c && c->ActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

void Collect(GameObject& object, const RectPlacement& parent, glm::vec2 point, bool blocked,
             std::vector<RectPlacement>& masks, std::vector<RaycastHit>& hits) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return;
    RectPlacement placement = object.parent() ? rt->PlaceIn(parent) : parent;
    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->enabled())
        blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);

    if (!blocked) {
        bool insideMasks = true;
        for (const RectPlacement& m : masks)
            insideMasks = insideMasks && m.Contains(point);
        for (const auto& c : object.components()) {
            auto* gr = dynamic_cast<Graphic*>(c.get());
            if (!gr || !gr->ActiveAndEnabled() || !gr->raycastTarget) continue;
            if (!placement.Contains(point)) continue;
            bool ok = insideMasks;
            if (gr->GetMaterial().StencilComp() == Material::kCompareNotEqual && !masks.empty()) {
                // A cut-out is drawn outside its own mask: hit there, still inside the outer masks.
                ok = !masks.back().Contains(point);
                for (size_t i = 0; i + 1 < masks.size(); ++i)
                    ok = ok && masks[i].Contains(point);
            }
            if (ok) hits.push_back({gr, &object});
        }
    }
    const Mask* mask = object.GetComponent<Mask>();
    bool pushed = mask && mask->enabled();
    if (pushed) masks.push_back(placement);
    for (size_t i = 0; i < object.children().size(); ++i)
        Collect(*object.children()[i], placement, point, blocked, masks, hits);
    if (pushed) masks.pop_back();
}

} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this, SystemOrder::Ui);
}

UiSystem::~UiSystem() {
    if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveSystem(this);
}

std::vector<RaycastHit> UiSystem::RaycastAll(Engine& engine, glm::vec2 screenPoint) {
    std::vector<RaycastHit> hits;
    for (Canvas* canvas : Canvas::Sorted(engine)) {
        RectTransform* root = canvas->rectTransform();
        if (!root) continue;
        std::vector<RectPlacement> masks;
        Collect(canvas->gameObject(), root->Placement(), screenPoint / canvas->scaleFactor(), false, masks,
                hits);
    }
    std::reverse(hits.begin(), hits.end()); // drawn last is on top
    return hits;
}

void UiSystem::PollEvents() {
    HandlePointer(Input::Get().pointer);
}

void UiSystem::Animate(float) {
    Button::RefreshTints(engine_);
    LayoutRebuilder::RebuildIfDirty(engine_);
}

void UiSystem::OnSceneUnloaded() {
    down_ = false;
    data_ = PointerEventData{};
    pressTarget_.reset();
    dragTarget_.reset();
    clickTarget_.reset();
    // Each size of text keeps a font with its glyphs; the next scene opens the sizes it lays out.
    Fonts::CloseAll();
}

void UiSystem::HandlePointer(const PointerState& pointer) {
    glm::vec2 at = FromInputPixels(pointer.position);
    if (pointer.pressed && !down_) Press(at);
    if (down_ && pointer.held) Move(at);
    if (down_ && (!pointer.held || pointer.released)) Release(at);
}

void UiSystem::Press(glm::vec2 at) {
    LayoutRebuilder::RebuildIfDirty(engine_);
    down_ = true;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = at;
    data_.eligibleForClick = true;
    std::vector<RaycastHit> hits = RaycastAll(engine_, at);
    GameObject* top = hits.empty() ? nullptr : hits.front().object;
    data_.hit = top;
    pressTarget_.reset();
    dragTarget_.reset();
    clickTarget_.reset();
    if (!top) return;

    Component* press = FindHandler<PointerPressHandler>(top);
    Component* click = FindHandler<PointerClickHandler>(top);
    if (press) dynamic_cast<PointerPressHandler*>(press)->OnPointerDown(data_);
    // Without a press handler the click handler takes the press, so a click can still happen.
    Component* pressed = press ? press : click;
    if (pressed) pressTarget_ = pressed->SelfRef<Component>();
    if (click) clickTarget_ = click->SelfRef<Component>();
    if (Component* drag = FindHandler<DragHandler>(top)) dragTarget_ = drag->SelfRef<Component>();
}

void UiSystem::Move(glm::vec2 at) {
    if (at == data_.position && !data_.dragging) return;
    data_.delta = at - data_.position;
    data_.position = at;
    DragHandler* drag = As<DragHandler>(dragTarget_);
    if (!drag) return;
    if (!data_.dragging && glm::length(at - data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        data_.eligibleForClick = false;
        drag->OnBeginDrag(data_);
        // A press taken by another object ends now: the drag belongs to the handler.
        if (pressTarget_.get() != dragTarget_.get()) {
            if (auto* p = As<PointerPressHandler>(pressTarget_)) p->OnPointerUp(data_);
            pressTarget_.reset();
        }
        drag = As<DragHandler>(dragTarget_);
        if (!drag) return;
    }
    if (data_.dragging && data_.delta != glm::vec2(0.0f)) drag->OnDrag(data_);
}

void UiSystem::Release(glm::vec2 at) {
    down_ = false;
    data_.delta = at - data_.position;
    data_.position = at;
    if (auto* p = As<PointerPressHandler>(pressTarget_)) p->OnPointerUp(data_);
    // A click needs the release over the same click handler that was pressed.
    if (data_.eligibleForClick && clickTarget_ && pressTarget_.get() == clickTarget_.get()) {
        std::vector<RaycastHit> hits = RaycastAll(engine_, at);
        Component* under = hits.empty() ? nullptr : FindHandler<PointerClickHandler>(hits.front().object);
        if (under == clickTarget_.get())
            if (auto* c = As<PointerClickHandler>(clickTarget_)) c->OnPointerClick(data_);
    }
    if (data_.dragging)
        if (auto* d = As<DragHandler>(dragTarget_)) d->OnEndDrag(data_);
    data_.dragging = false;
    pressTarget_.reset();
    dragTarget_.reset();
    clickTarget_.reset();
}

} // namespace qz
