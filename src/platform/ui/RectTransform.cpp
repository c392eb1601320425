#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {
namespace {

glm::mat3 Affine(glm::vec2 t, float degrees, glm::vec2 s) {
    float r = glm::radians(degrees);
    float c = std::cos(r), sn = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// The rectangle a UI object without a UI parent lays out in: the reference screen.
RectPlacement ScreenPlacement(glm::vec2 size) {
    RectPlacement p;
    p.size = size;
    p.pivot = glm::vec2(0.5f);
    p.toCanvas = Affine(size * 0.5f, 0.0f, glm::vec2(1.0f));
    return p;
}

constexpr glm::vec2 kReferenceScreen{1080.0f, 1920.0f};

} // namespace

void RectTransform::OnEnable() {
    reportedSize_ = Size();
    LayoutRebuilder::MarkDirty();
}

void RectTransform::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition);
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
}

void RectTransform::SetAnchorMin(glm::vec2 a) {
    SetAnchors(a, anchorMax_);
}
void RectTransform::SetAnchorMax(glm::vec2 a) {
    SetAnchors(anchorMin_, a);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    LayoutRebuilder::MarkDirty();
    CheckSizeChanged();
}

void RectTransform::SetPivot(glm::vec2 p) {
    if (p == pivot_) return;
    pivot_ = p;
    LayoutRebuilder::MarkDirty();
}

void RectTransform::SetSizeDelta(glm::vec2 d) {
    if (d == sizeDelta_) return;
    sizeDelta_ = d;
    LayoutRebuilder::MarkDirty();
    CheckSizeChanged();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

glm::vec2 RectTransform::Size() const {
    const GameObject& go = gameObject();
    if (!go.parent())
        if (const Canvas* c = go.GetComponent<Canvas>()) return c->Size();
    RectTransform* p = parentRect();
    glm::vec2 parentSize = p ? p->Size() : kReferenceScreen;
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    RectTransform* p = parentRect();
    glm::vec2 parentSize = p ? p->Size() : kReferenceScreen;
    glm::vec2 d = sizeDelta_;
    d[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

void RectTransform::SetSize(glm::vec2 size) {
    RectTransform* p = parentRect();
    glm::vec2 parentSize = p ? p->Size() : kReferenceScreen;
    SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
    RectPlacement p;
    p.size = parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
    p.pivot = pivot_;
    glm::vec2 anchorPoint = parent.Min() + parent.size * glm::mix(anchorMin_, anchorMax_, pivot_);
    const Transform& t = transform();
    glm::mat3 local = Affine(anchorPoint + anchoredPosition(), t.LocalAngleZ(), glm::vec2(t.localScale));
    p.toCanvas = parent.toCanvas * local;
    return p;
}

RectPlacement RectTransform::Placement() const {
    const GameObject& go = gameObject();
    if (!go.parent())
        if (const Canvas* c = go.GetComponent<Canvas>()) return ScreenPlacement(c->Size());
    RectTransform* p = parentRect();
    return PlaceIn(p ? p->Placement() : ScreenPlacement(kReferenceScreen));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    Canvas* c = GetCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return Placement().Contains(screenPoint / s);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    Canvas* c = GetCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return Placement().ToLocal(screenPoint / s);
}

void RectTransform::CheckSizeChanged() {
    if (!ActiveAndEnabled()) return;
    glm::vec2 s = Size();
    if (s == reportedSize_) return;
    reportedSize_ = s;
    const auto& comps = gameObject().components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (auto* l = dynamic_cast<RectSizeListener*>(c); l && c->ActiveAndEnabled()) l->OnRectSizeChanged();
    }
}

} // namespace qz
