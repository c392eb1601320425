#include "platform/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "platform/runtime/Engine.h"
#include "platform/ui/LayoutRebuilder.h"

namespace qz {
namespace {

float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target` (the same curve a camera follow uses).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

} // namespace

RectTransform* ScrollView::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    RectTransform* v = ViewRect();
    if (!v) return {};
    if (!v->gameObject().parent()) {
        const RectPlacement p = v->Placement(); // a root canvas is placed as the whole screen
        return {p.Min(), p.Max()};
    }
    // RectPlacement's Min and Max from the size and pivot alone, which Size() and pivot() give
    // without the affine maps up to the canvas.
    const glm::vec2 size = v->Size();
    const glm::vec2 min = -v->pivot() * size;
    return {min, min + size};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {};
    RectPlacement vp = v->Placement();
    const glm::mat3 toLocal = glm::inverse(vp.toCanvas); // RectPlacement::ToLocal's, taken once
    Bounds b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (glm::vec2 corner : c->CanvasCorners()) {
        glm::vec2 l = glm::vec2(toLocal * glm::vec3(corner, 1.0f));
        b.min = glm::min(b.min, l);
        b.max = glm::max(b.max, l);
    }
    // Content smaller than the view counts as the view's size, kept around its pivot.
    glm::vec2 viewSize = vp.size, size = b.size(), pivot = c->pivot();
    glm::vec2 centre = (b.min + b.max) * 0.5f;
    for (int i = 0; i < 2; ++i) {
        float excess = viewSize[i] - size[i];
        if (excess > 0) {
            centre[i] -= excess * (pivot[i] - 0.5f);
            size[i] = viewSize[i];
        }
    }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

glm::vec2 ScrollView::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view = ViewBounds(), cb = ContentBounds();
    const bool enabled[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!enabled[i]) continue;
        float min = cb.min[i] + delta[i], max = cb.max[i] + delta[i];
        float maxOffset = view.max[i] - max;
        float minOffset = view.min[i] - min;
        if (minOffset < -0.001f)
            offset[i] = minOffset;
        else if (maxOffset > 0.001f)
            offset[i] = maxOffset;
    }
    return offset;
}

void ScrollView::SetContentPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    c->SetAnchoredPosition(p);
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity = glm::vec2(0.0f);
    atRest_ = false;
}

ScrollView::Watched ScrollView::Watch() const {
    Watched w;
    if (RectTransform* c = content.get()) {
        w.contentPosition = c->anchoredPosition();
        w.contentSize = c->sizeDelta();
        w.contentAnchorMin = c->anchorMin();
        w.contentAnchorMax = c->anchorMax();
        w.contentPivot = c->pivot();
        w.contentScale = c->gameObject().transform.localScale;
        w.contentRotation = c->gameObject().transform.localRotation;
    }
    if (RectTransform* v = ViewRect()) {
        w.viewSize = v->Size();
        w.viewPivot = v->pivot();
    }
    return w;
}

void ScrollView::OnFrame() {
    RectTransform* c = content.get();
    if (!c) return;
    LayoutRebuilder::RebuildIfDirty(engine()); // bounds need the content's current size
    float dt = engine().time.unscaledDeltaTime;
    if (dt <= 0) return;
    const bool still = !dragging_ && velocity == glm::vec2(0.0f);
    Watched now;
    if (still) {
        now = Watch();
        if (atRest_ && now == watched_) return;
    }
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    atRest_ = still && offset == glm::vec2(0.0f);
    watched_ = now;
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
        glm::vec2 pos = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && offset[i] != 0) {
                float speed = velocity[i];
                pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity[i] = speed;
            } else if (inertia) {
                velocity[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[i]) < 1) velocity[i] = 0;
                pos[i] += velocity[i] * dt;
            } else {
                velocity[i] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(pos - c->anchoredPosition());
            pos += offset;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        glm::vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        velocity = glm::mix(velocity, v, std::min(dt * 10.0f, 1.0f));
    }
    prevPosition_ = c->anchoredPosition();
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = ViewRect();
    if (!content || !v || !ActiveAndEnabled()) return;
    velocity = glm::vec2(0.0f);
    // From the press, so the content stays under the finger across the drag threshold.
    pointerStart_ = v->ScreenToLocal(e.pressPosition);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* v = ViewRect();
    RectTransform* c = content.get();
    if (!dragging_ || !c || !v) return;
    glm::vec2 pos = contentStart_ + (v->ScreenToLocal(e.position) - pointerStart_);
    glm::vec2 offset = CalculateOffset(pos - c->anchoredPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        glm::vec2 viewSize = ViewBounds().size();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0) pos[i] -= RubberDelta(offset[i], viewSize[i]);
    }
    SetContentPosition(pos);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

glm::vec2 ScrollView::normalizedPosition() const {
    Bounds view = ViewBounds(), cb = ContentBounds();
    glm::vec2 out{0.0f};
    for (int i = 0; i < 2; ++i) {
        float range = cb.size()[i] - view.size()[i];
        if (range <= 0.0001f)
            out[i] = view.min[i] > cb.min[i] ? 1.0f : 0.0f;
        else
            out[i] = (view.min[i] - cb.min[i]) / range;
    }
    return out;
}

void ScrollView::SetNormalizedAxis(int axis, float value) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds view = ViewBounds(), cb = ContentBounds();
    float range = cb.size()[axis] - view.size()[axis];
    float target = view.min[axis] - value * range; // where the content's low edge goes
    glm::vec2 pos = c->anchoredPosition();
    pos[axis] += target - cb.min[axis];
    c->SetAnchoredPosition(pos);
    prevPosition_ = pos;
}

void ScrollView::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedAxis(1, y);
}
void ScrollView::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedAxis(0, x);
}

} // namespace qz
