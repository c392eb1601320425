#pragma once
// The rectangle of a UI object, laid out against its parent's rectangle. Anchors are fractions of
// the parent's rectangle, the pivot a fraction of the own one; the rectangle's size is the anchor
// span of the parent plus `sizeDelta`. The anchored position (the pivot's offset from the
// anchor point) is the object's transform.localPosition x and y, so tweens and dumps see it there;
// rotation and scale come from the transform too. Units are canvas units (reference pixels), y up.
//
// Changes through these setters mark the layout for rebuilding; size changes are reported at once
// to RectSizeListener components on the same object.

#include "platform/runtime/Component.h"
#include "platform/ui/RectPlacement.h"

namespace qz {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

// A component that wants to hear when its object's rectangle changes size.
class RectSizeListener {
public:
    virtual ~RectSizeListener() = default;
    virtual void OnRectSizeChanged() = 0;
};

class RectTransform : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    void SetAnchorMin(glm::vec2 a);
    void SetAnchorMax(glm::vec2 a);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 p);
    void SetSizeDelta(glm::vec2 d);
    void SetAnchoredPosition(glm::vec2 p);

    // The rectangle's size, canvas units.
    glm::vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Makes the size along `axis` exactly `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(glm::vec2 size);

    // Placement in canvas units, walked up from the canvas.
    RectPlacement Placement() const;
    // Placement inside a parent placed at `parent`.
    RectPlacement PlaceIn(const RectPlacement& parent) const;
    // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> CanvasCorners() const { return Placement().Corners(); }
    // Hit test with a UI screen point (pixels, origin bottom-left, y up).
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // A UI screen point in this rectangle's local frame (pivot origin).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;

    // The nearest canvas at or above this object, or null.
    Canvas* GetCanvas() const;
    RectTransform* parentRect() const;

    // Compares the size with the last one reported and tells the listeners when it changed.
    void CheckSizeChanged();

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 reportedSize_{-1.0f}; // last size the listeners were told about
};

} // namespace qz
