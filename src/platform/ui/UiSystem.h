#pragma once
// The UI's part of the frame. In the event phase (PollEvents) it reads the pointer that the
// input backends wrote this frame (so it must be added to the engine after them), hit-tests the
// canvases from the top (the last drawn first) and delivers press, release, click and drag
// events (see PointerEvents.h). In the tween phase (Animate) it tints again the buttons whose
// interaction changed and runs the layout pass if anything changed, so sizes are current in
// headless runs that never draw.
//
// A graphic takes a hit when it is a raycast target, its rectangle holds the point, every mask
// above it holds the point (a cut-out, drawn outside its mask, is hit only outside it) and no
// canvas group above it stops hits.

#include <vector>

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/PointerEvents.h"

namespace qz {

class Graphic;

struct RaycastHit {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
};

class UiSystem : public FrameSystem {
public:
    // Joins the engine's frame; leaves it when destroyed (if the engine still exists).
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void PollEvents() override;
    void Animate(float dt) override;
    void OnSceneUnloaded() override;

    // Handles one pointer state (what PollEvents does with Input::Get().pointer).
    void HandlePointer(const PointerState& pointer);

    // Every graphic under a UI screen point (pixels, origin bottom-left, y up), topmost first.
    static std::vector<RaycastHit> RaycastAll(Engine& engine, glm::vec2 screenPoint);
    // Input's screen pixels (y down) to a UI screen point.
    static glm::vec2 FromInputPixels(glm::vec2 p) { return {p.x, 1920.0f - p.y}; }

    float dragThreshold = 15.0f; // screen pixels the held pointer moves before a drag begins

private:
    void Press(glm::vec2 at);
    void Move(glm::vec2 at);
    void Release(glm::vec2 at);

    Engine& engine_;
    PointerEventData data_;
    bool down_ = false;
    Ref<Component> pressTarget_;
    Ref<Component> dragTarget_;
    Ref<Component> clickTarget_; // the click handler found at the press
};

} // namespace qz
