#pragma once
// Pointer events on UI objects, delivered by the UiSystem. A component takes an event by
// deriving from the handler interface for it; the event goes to the first object, from the one
// hit upwards through its parents, that has an active handler for that kind, so a button inside
// a scroll view takes the click and the scroll view takes the drag.
//
// Positions are UI screen points: pixels with the origin at the bottom-left, y up, like the
// canvases' rectangles (the pointer's screen pixels, y down, are turned over on the way in).

#include <glm/glm.hpp>

namespace qz {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};      // now
    glm::vec2 delta{0.0f};         // movement since the last event
    glm::vec2 pressPosition{0.0f}; // where the press began
    GameObject* hit = nullptr;     // top object under the pointer at the press (may be gone later)
    bool dragging = false;
    bool eligibleForClick = false; // still a click: no drag began since the press
};

// Press and release; the release goes to the object that took the press.
class PointerPressHandler {
public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
};

// A press and release on the same object without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};

// A drag begins once the held pointer has moved past the system's threshold.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
};

} // namespace qz
