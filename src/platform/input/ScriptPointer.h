#pragma once
// The primary pointer of a headless run: a script presses and releases it between frames, and
// the press or release shows in the next frame's input, as a real one would.

#include <optional>

#include <glm/glm.hpp>

#include "platform/runtime/Engine.h"

namespace qz {

class ScriptPointer : public FrameSystem {
public:
    // Held from the next frame on, at `position` (reference pixels, y down).
    void Set(bool held, glm::vec2 position);
    // Starts the frame's input and applies what the script set.
    void PollEvents() override;

private:
    std::optional<bool> pendingHeld_;
    glm::vec2 position_{540.0f, 960.0f};
};

} // namespace qz
