#pragma once
// The primary pointer of a headless run: a script presses, releases and moves it between
// frames, and what it did shows in the next frame's input, in order, as a real one would: a press
// and a release before one frame make a click within that frame.

#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/Engine.h"

namespace qz {

class ScriptPointer : public FrameSystem {
public:
    // Held from the next frame on, at `position` (reference pixels, y down).
    void Set(bool held, glm::vec2 position);
    // At `position` from the next frame on, held or not as it is.
    void Move(glm::vec2 position);
    // Where the pointer is once the next frame has taken what the script did.
    glm::vec2 position() const { return position_; }
    // Starts the frame's input and applies what the script did since the last frame.
    void PollEvents() override;

private:
    struct Change {
        bool setsHeld;
        bool held;
        glm::vec2 position;
    };
    std::vector<Change> pending_;
    glm::vec2 position_{0.0f}; // where Input starts
};

} // namespace qz
