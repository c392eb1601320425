#pragma once
// Scrolls a content rectangle inside a viewport by dragging, then glides on: the velocity
// (canvas units per second) decays by `decelerationRate` per second (0.135 keeps 13.5% after one
// second). With Elastic movement content pulled past an edge springs back within about
// `elasticity` seconds; Clamped stops at the edges. Clipping is a Mask on the viewport. Time is
// the unscaled frame time, so scrolling goes on while game time is stopped. A view at rest, with
// its content in bounds, works the bounds out again only after the content or the view changed.

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace qz {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public DragHandler {
public:
    void OnFrame() override;
    void OnDisable() override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of the velocity left after one second
    glm::vec2 velocity{0.0f};        // canvas units per second; positive y moves the content up

    // 0 at the left / bottom end of the content, 1 at the right / top end.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    void StopMovement() { velocity = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    // Viewport and content bounds, both in the viewport's local frame.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // What moving the content by `delta` leaves it out of bounds by.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);
    void SetNormalizedAxis(int axis, float value);
    // What the bounds are made from: the content's rectangle and transform, and the view's.
    struct Watched {
        glm::vec2 contentPosition{0.0f}, contentSize{0.0f}, contentAnchorMin{0.0f}, contentAnchorMax{0.0f},
            contentPivot{0.0f};
        glm::vec3 contentScale{0.0f};
        glm::quat contentRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec2 viewSize{0.0f}, viewPivot{0.0f};
        bool operator==(const Watched&) const = default;
    };
    Watched Watch() const;

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f}; // viewport-local
    glm::vec2 contentStart_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    bool atRest_ = false; // at the last frame: not dragged, no velocity, content in bounds
    Watched watched_;     // what the bounds were made from then
};

} // namespace qz
