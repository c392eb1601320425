/*
 * Recomputes UI rectangles when something has marked the layout dirty. A rebuild walks each canvas
 * tree from parent to child, once per axis, letting controllers set sizes, then sweeps the tree
 * for size changes. The size queries at the end combine the layout sources of one object into a
 * single number. The dirty flag and pass count are shared by all engines in the process.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutSource.h"

namespace qz {
namespace {

// Starts true so that the first RebuildIfDirty runs a pass without a mark.
bool g_dirty = true;
uint64_t g_passes = 0;

// The winning opinion among the object's layout sources, or `fallback`.
template <class Get> float Property(const RectTransform& rect, Get get, float fallback) {
    // Most objects have no source at all: the kept lookup says so without a cast per component.
    if (!rect.gameObject().GetComponent<LayoutSource>()) return fallback;
    float best = fallback;
    int bestPriority = -1;
    for (const auto& c : rect.gameObject().components()) {
        auto* src = dynamic_cast<const LayoutSource*>(c.get());
        if (!src || !c->ActiveAndEnabled()) continue;
        float v = get(*src);
        // A negative value means no opinion. With 120 and 80 at priority 0 and 60 at priority 1,
        // the result is 60; if the last gives -1, it is 120.
        if (v < 0) continue;
        int prio = src->LayoutPriority();
        if (prio > bestPriority) {
            best = v;
            bestPriority = prio;
        } else if (prio == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

void Visit(RectTransform& rect, Axis axis) {
    GameObject& go = rect.gameObject();
    if (!go.activeInHierarchy() || go.destroyed()) return;
    const auto& comps = go.components();
    // Self controllers size this object before its group places the children. Most objects have
    // none: the kept lookup says so without a cast per component.
    for (int pass = 0; pass < 2 && go.GetComponent<LayoutController>(); ++pass) {
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            auto* ctl = dynamic_cast<LayoutController*>(c);
            if (!ctl || !c->ActiveAndEnabled() || ctl->ControlsSelf() != (pass == 0)) continue;
            ctl->SetLayout(axis);
        }
    }
    // Children come after this object's controllers, so a nested group works with the size its
    // parent has just set.
    for (size_t i = 0; i < go.children().size(); ++i)
        if (RectTransform* child = go.children()[i]->GetComponent<RectTransform>()) Visit(*child, axis);
}

void SweepSizes(RectTransform& rect) {
    GameObject& go = rect.gameObject();
    if (!go.activeInHierarchy() || go.destroyed()) return;
    rect.CheckSizeChanged();
    for (size_t i = 0; i < go.children().size(); ++i)
        if (RectTransform* child = go.children()[i]->GetComponent<RectTransform>()) SweepSizes(*child);
}

} // namespace

void LayoutRebuilder::MarkDirty() {
    g_dirty = true;
}
bool LayoutRebuilder::IsDirty() {
    return g_dirty;
}
uint64_t LayoutRebuilder::PassCount() {
    return g_passes;
}

void LayoutRebuilder::RebuildIfDirty(Engine& engine) {
    for (int round = 0; round < 3 && g_dirty; ++round) {
        // Cleared before the pass, so a mark made during it survives and starts another round.
        // After three rounds a remaining mark waits for the next call, which keeps layouts that
        // never settle from looping forever.
        g_dirty = false;
        ++g_passes;
        for (Canvas* canvas : Canvas::Sorted(engine))
            if (RectTransform* root = canvas->rectTransform()) ForceRebuild(*root);
    }
}

void LayoutRebuilder::ForceRebuild(RectTransform& root) {
    // Width goes first because the height of wrapped text depends on it. Sizes are swept only once
    // both axes are set.
    Visit(root, Axis::Horizontal);
    Visit(root, Axis::Vertical);
    SweepSizes(root);
}

void LayoutRebuilder::RebuildAxis(RectTransform& root, Axis axis) {
    Visit(root, axis);
    SweepSizes(root);
}

float LayoutRebuilder::MinSize(const RectTransform& rect, Axis axis) {
    return Property(
        rect, [axis](const LayoutSource& s) { return s.MinSize(axis); }, 0.0f);
}

float LayoutRebuilder::PreferredSize(const RectTransform& rect, Axis axis) {
    float pref = Property(
        rect, [axis](const LayoutSource& s) { return s.PreferredSize(axis); }, 0.0f);
    // The preferred size is never below the minimum: minimum 50 and preferred 30 give 50.
    return std::max(MinSize(rect, axis), pref);
}

float LayoutRebuilder::FlexibleSize(const RectTransform& rect, Axis axis) {
    return Property(
        rect, [axis](const LayoutSource& s) { return s.FlexibleSize(axis); }, 0.0f);
}

bool LayoutRebuilder::IgnoresLayout(const RectTransform& rect) {
    const LayoutElement* e = rect.gameObject().GetComponent<LayoutElement>();
    // A disabled element does not count, so its object returns to the layout.
    return e && e->ActiveAndEnabled() && e->ignoreLayout();
}

} // namespace qz
