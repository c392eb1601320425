#pragma once
// What the player does this frame: the primary pointer, the accelerometer and the keys. Backends
// (SDL events, the keyboard tilt, a script) write it during the frame's event phase; components
// read it.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace qz {

struct PointerState {
    bool held = false;        // the primary pointer (left button or a finger) is down
    bool pressed = false;     // went down this frame
    bool released = false;    // went up this frame
    glm::vec2 position{0.0f}; // in screen pixels of the reference screen (1080 x 1920), y down
};

class Input {
public:
    static Input& Get();

    PointerState pointer;
    // Accelerometer reading in g, device frame: x to the right edge, y to the top edge, z out of
    // the screen. A phone held upright reads about (0, -1, 0).
    glm::vec3 acceleration{0.0f, -1.0f, 0.0f};
    // A full-screen overlay of the system (an ad) covers the screen and takes the pointer; the
    // game must not act on a held pointer meanwhile.
    bool captured = false;

    // Called by the frame's event phase before backends write this frame's events.
    void BeginFrame() {
        pointer.pressed = false;
        pointer.released = false;
    }
    void SetPointer(bool held, glm::vec2 position) {
        if (held && !pointer.held) pointer.pressed = true;
        if (!held && pointer.held) pointer.released = true;
        pointer.held = held;
        pointer.position = position;
    }
    void Reset() { *this = Input(); }
};

} // namespace qz
