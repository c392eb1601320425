#pragma once
// Lets the player drag the self-view window around the screen; the whole window stays on the
// canvas. While dragged, the window lets pointer hits through to what lies under it.

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

class VideoDragable : public qz::Component, public qz::DragHandler {
public:
    // Remembers the window's rectangle, the canvas above it and its canvas group.
    void OnFirstActive() override;

    void OnBeginDrag(qz::PointerEventData& e) override;
    // Moves the window by the pointer's movement in canvas units, then clamps it.
    void OnDrag(qz::PointerEventData& e) override;
    void OnEndDrag(qz::PointerEventData& e) override;
    // Keeps the window's centre within half its size of the canvas's edges.
    void ClampPosition();

private:
    void Remember();

    qz::Ref<qz::RectTransform> rect_;
    qz::Ref<qz::RectTransform> canvasRect_;
    qz::Canvas* canvas_ = nullptr; // the UI root above; it outlives this window
    qz::Ref<qz::CanvasGroup> group_;
    bool remembered_ = false;
};
