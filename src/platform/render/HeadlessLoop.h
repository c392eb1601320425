#pragma once
// Runs the game without a window on a virtual clock: every frame is exactly 1/60 s, so a run is
// the same every time. Frames are not drawn; a screenshot draws the current state on demand.

#include <string>

#include "platform/runtime/Engine.h"

namespace qz {

class RenderSystem;

class HeadlessLoop {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // `render` may be null when no screenshots are wanted.
    HeadlessLoop(Engine& engine, RenderSystem* render = nullptr) : engine_(engine), render_(render) {}

    void Frame() { engine_.RunFrame(kFrameTime, false); }
    void Frames(int count);
    // Whole frames covering `seconds` of virtual time.
    void Seconds(float seconds);
    // Draws the current state and saves it; false when there is no renderer or saving failed.
    bool Screenshot(const std::string& path);

private:
    Engine& engine_;
    RenderSystem* render_;
};

} // namespace qz
