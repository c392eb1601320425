#pragma once
// The phone's tilt on a desktop, from the keyboard and the mouse.
//
// The phone is turned by two angles: roll about the screen's normal (positive: the right edge
// goes down) and pitch about its x axis (positive: the top edge goes away from the player, toward
// lying face up). The reading is the pull of gravity in the device frame,
//     (sin roll · cos pitch, −cos roll · cos pitch, −sin pitch),
// a unit vector: upright (0, −1, 0), right edge down (1, 0, 0), upside down (0, 1, 0), face up
// (0, 0, −1), face down (0, 0, 1).
//
// Keys, as the player holding the phone sees them:
//   Left / Right   tilt toward the left / right edge (that edge down), while held
//   Up / Down      tilt the top edge away from / toward the player (face up / face down), while held
//   U              turn the phone upside down, and back; the rest pose when no side arrow is held
//   S or Space     a shake burst
//   H              show or hide the help (helpVisible, HelpLines)
// An arrow ramps: it starts turning the phone slowly (kRampStart) and faster the longer it is held
// (kRampAccel, up to kTiltSpeed), so a short press tilts a little and holding tilts further; let go,
// the phone comes back to rest at kTiltSpeed. Dragging with the right mouse button held tilts too:
// across for roll, up and down for pitch, kDragPerPixel a window pixel, from the pose at the press.
// The angles move toward their targets at most at kTiltSpeed, so the reading turns smoothly. A shake
// burst adds kShakeAmplitude g along x with the sign turning every frame, for kShakeFrames frames:
// the reading jumps by twice that from frame to frame. Shaking the mouse hard (kMouseReversals
// turns of direction at kMouseShakeSpeed or faster within kMouseShakeWindow) gives a burst too.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <glm/glm.hpp>

#include "platform/input/AccelerometerBackend.h"

namespace qz {

class KeyboardTilt : public AccelerometerBackend {
public:
    struct HeldArrows {
        bool left = false, right = false, up = false, down = false;
    };

    static constexpr float kTiltSpeed = 3.0f;          // rad/s: a quarter turn in about half a second
    static constexpr float kRampStart = 0.4f;          // rad/s as an arrow goes down
    static constexpr float kRampAccel = 0.8f;          // rad/s², while it is held
    static constexpr float kDragPerPixel = 0.006f;     // rad per window pixel of a right-button drag
    static constexpr int kShakeFrames = 10;            // frames of one burst
    static constexpr float kShakeAmplitude = 3.0f;     // g added along x during a burst
    static constexpr float kMouseShakeSpeed = 1500.0f; // window pixels/s a stroke must reach
    static constexpr int kMouseReversals = 3;          // turns of direction that make a shake
    static constexpr float kMouseShakeWindow = 0.6f;   // s in which they must come

    // Reads held arrows from SDL_GetKeyboardState and the mouse from SDL_GetMouseState.
    KeyboardTilt();

    // Seams: where held arrows and the mouse position (window pixels) come from. Tests set them.
    std::function<HeldArrows()> readArrows;
    std::function<glm::vec2()> readMouse;
    std::function<bool()> readRightButton; // the right mouse button is held

    // Key events forwarded by the window (U, S, Space, H; arrows are read as held state).
    void OnKey(const SDL_KeyboardEvent& event);
    glm::vec3 Read(float dt) override;

    // Starts a shake burst (again, if one is running).
    void Shake();
    bool shaking() const { return burstLeft_ > 0; }
    bool upsideDown() const { return upsideDown_; }
    float roll() const { return roll_; }   // rad
    float pitch() const { return pitch_; } // rad

    // The help overlay the UI shows while helpVisible is set; H turns it.
    bool helpVisible = false;
    // The help by row: the keys (one key cap each) and what they do.
    struct HelpEntry {
        std::vector<std::string> keys;
        std::string what;
    };
    static const std::vector<HelpEntry>& Help();
    // The same rows as text: "Left / Right: tilt ...".
    static const std::vector<std::string>& HelpLines();

private:
    void WatchMouse(float dt);
    // Roll and pitch targets of a right-button drag, when one is going on.
    std::optional<glm::vec2> DragTarget();

    float roll_ = 0.0f;
    float pitch_ = 0.0f;
    bool upsideDown_ = false;
    int burstLeft_ = 0;      // frames of the burst still to come
    float shakeSign_ = 1.0f; // side of the last burst frame
    float clock_ = 0.0f;     // s since the first reading
    std::optional<glm::vec2> lastMouse_;
    std::optional<glm::vec2> lastStroke_;      // the last fast mouse movement, pixels in one frame
    std::deque<float> reversals_;              // clock_ times of the recent turns of direction
    float rollHeld_ = 0.0f, pitchHeld_ = 0.0f; // s the current side / top arrow has been held
    float rollSide_ = 0.0f, pitchSide_ = 0.0f; // which way they push: -1, 0 or 1
    std::optional<glm::vec2> dragFrom_;        // mouse position at the press of a right-button drag
    glm::vec2 dragPose_{0.0f};                 // roll and pitch at that press
};

} // namespace qz
