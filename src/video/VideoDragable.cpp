/*
 * Turns pointer movement into movement of the window, clamped after each step. Remember looks up
 * the rectangle, canvas and group once, on first activation or on the first call that needs them.
 */
#include "video/VideoDragable.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"

void VideoDragable::OnFirstActive() {
    Remember();
}

void VideoDragable::Remember() {
    remembered_ = true;
    rect_ = gameObject().GetRef<qz::RectTransform>();
    canvas_ = rect_ ? rect_->GetCanvas() : nullptr;
    canvasRect_ = canvas_ ? canvas_->gameObject().GetRef<qz::RectTransform>() : qz::Ref<qz::RectTransform>();
    group_ = gameObject().GetRef<qz::CanvasGroup>();
}

void VideoDragable::OnBeginDrag(qz::PointerEventData&) {
    if (!remembered_) Remember();
    // OnEndDrag switches this back on; without that, the window could not be grabbed again.
    if (group_) group_->blocksRaycasts = false;
}

void VideoDragable::OnDrag(qz::PointerEventData& e) {
    if (!remembered_) Remember();
    if (!rect_ || !canvas_) return;
    const float scale = canvas_->scaleFactor();
    if (scale <= 0) return;
    // The pointer moves in screen pixels: at a scale factor of 1.5, a delta of 30 moves the window
    // by 20 units.
    rect_->SetAnchoredPosition(rect_->anchoredPosition() + e.delta / scale);
    ClampPosition();
}

void VideoDragable::OnEndDrag(qz::PointerEventData&) {
    if (group_) group_->blocksRaycasts = true;
}

void VideoDragable::ClampPosition() {
    if (!remembered_) Remember();
    if (!rect_ || !canvasRect_) return;
    glm::vec2 p = rect_->anchoredPosition();
    const glm::vec2 size = rect_->Size(), canvas = canvasRect_->Size();
    for (int axis = 0; axis < 2; ++axis) {
        // For a 300 x 450 window on a 1080 x 1920 canvas, the centre stays within 390 and 735 of
        // the middle.
        const float lo = (size[axis] - canvas[axis]) / 2, hi = (canvas[axis] - size[axis]) / 2;
        // The lower limit first, so a window larger than the canvas rests on it.
        if (p[axis] < lo)
            p[axis] = lo;
        else if (p[axis] > hi)
            p[axis] = hi;
    }
    rect_->SetAnchoredPosition(p);
}
