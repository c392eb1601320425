/*
 * Builds UI objects for scene setup code from a few values.
 */
#include "platform/ui/CreateRect.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace qz::ui {

GameObject& CreateRect(Engine& engine, GameObject* parent, const std::string& name, const RectSpec& def) {
    GameObject& o = engine.CreateObject(name, parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(def.anchorMin, def.anchorMax);
    rt.SetPivot(def.pivot);
    // The size is relative to the anchors: Stretch(20) passes -40 here, which leaves a rectangle
    // 40 units smaller than its parent on each axis.
    rt.SetSizeDelta(def.size);
    rt.SetAnchoredPosition(def.position);
    return o;
}

GameObject& CreateCanvas(Engine& engine, const std::string& name, int sortingOrder) {
    GameObject& o = engine.CreateObject(name, nullptr);
    // Added before the Canvas, whose OnCreate adds a RectTransform only when it finds none.
    o.AddComponent<RectTransform>();
    auto& c = o.AddComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return o;
}

} // namespace qz::ui
