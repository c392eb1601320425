/*
 * Works out how large a root UI rectangle is in reference units and in which order the canvases
 * draw. The setters mark the layout dirty only on a real change. The two size setters refuse zero
 * and negative values, so scaleFactor neither divides by zero nor takes the logarithm of zero.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace qz {

void Canvas::OnCreate() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    LayoutRebuilder::MarkDirty();
}
void Canvas::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

void Canvas::SetReferenceResolution(glm::vec2 r) {
    if (r == referenceResolution_ || r.x <= 0 || r.y <= 0) return;
    referenceResolution_ = r;
    LayoutRebuilder::MarkDirty();
}

void Canvas::SetScreenSize(glm::vec2 s) {
    if (s == screenSize_ || s.x <= 0 || s.y <= 0) return;
    screenSize_ = s;
    LayoutRebuilder::MarkDirty();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    m = std::clamp(m, 0.0f, 1.0f);
    if (m == match_) return;
    match_ = m;
    LayoutRebuilder::MarkDirty();
}

float Canvas::scaleFactor() const {
    // Blend the width and height ratios in log space, so a screen twice as wide and half as
    // tall keeps scale 1 at an even match.
    float logW = std::log2(screenSize_.x / referenceResolution_.x);
    float logH = std::log2(screenSize_.y / referenceResolution_.y);
    // On a 2160 x 1920 screen with a 1080 x 1920 reference, logW is 1 and logH is 0, so a match of
    // 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match_);
}

RectTransform* Canvas::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

std::vector<Canvas*> Canvas::Sorted(Engine& engine) {
    std::vector<Canvas*> out;
    for (GameObject* root : engine.roots()) {
        if (!root->activeInHierarchy() || root->destroyed()) continue;
        if (Canvas* c = root->GetComponent<Canvas>(); c && c->enabled()) out.push_back(c);
    }
    // The sort is stable, so canvases with equal keys keep the order of the roots they were
    // collected in.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->behindWorld != b->behindWorld) return a->behindWorld;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

} // namespace qz
