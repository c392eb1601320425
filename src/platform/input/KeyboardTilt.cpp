#include "platform/input/KeyboardTilt.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <glm/gtc/constants.hpp>

namespace qz {
namespace {

constexpr float kPi = glm::pi<float>();

// The angle in (-pi, pi].
float Wrap(float a) {
    a = std::remainder(a, 2.0f * kPi);
    return a <= -kPi ? a + 2.0f * kPi : a;
}

float Approach(float from, float to, float maxStep) {
    return from + std::clamp(to - from, -maxStep, maxStep);
}

} // namespace

KeyboardTilt::KeyboardTilt() {
    readArrows = [] {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        HeldArrows held;
        if (!keys) return held;
        held.left = keys[SDL_SCANCODE_LEFT];
        held.right = keys[SDL_SCANCODE_RIGHT];
        held.up = keys[SDL_SCANCODE_UP];
        held.down = keys[SDL_SCANCODE_DOWN];
        return held;
    };
    readMouse = [] {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        return glm::vec2(float(x), float(y));
    };
    readRightButton = [] {
        return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    };
}

void KeyboardTilt::OnKey(const SDL_KeyboardEvent& event) {
    if (event.type != SDL_KEYDOWN) return;
    switch (event.keysym.sym) {
    case SDLK_u:
        if (!event.repeat) upsideDown_ = !upsideDown_;
        break;
    case SDLK_s:
    case SDLK_SPACE:
        Shake(); // a held key keeps shaking through the key repeat
        break;
    case SDLK_h:
        if (!event.repeat) helpVisible = !helpVisible;
        break;
    default:
        break;
    }
}

void KeyboardTilt::Shake() {
    burstLeft_ = kShakeFrames;
}

glm::vec3 KeyboardTilt::Read(float dt) {
    dt = std::max(dt, 0.0f);
    clock_ += dt;
    const HeldArrows held = readArrows ? readArrows() : HeldArrows{};

    // How fast an arrow turns the phone: slowly at first, faster the longer it is held.
    auto ramp = [dt](float side, float& sideBefore, float& heldFor) {
        heldFor = side != 0.0f && side == sideBefore ? heldFor + dt : 0.0f;
        sideBefore = side;
        return side == 0.0f ? kTiltSpeed : std::min(kTiltSpeed, kRampStart + kRampAccel * heldFor);
    };
    const std::optional<glm::vec2> drag = DragTarget();

    float rollTarget = upsideDown_ ? kPi : 0.0f;
    const float rollSide = held.left == held.right ? 0.0f : held.left ? -1.0f : 1.0f;
    if (rollSide != 0.0f) rollTarget = 0.5f * kPi * rollSide;
    float rollSpeed = ramp(rollSide, rollSide_, rollHeld_);
    float pitchTarget = 0.0f;
    const float pitchSide = held.up == held.down ? 0.0f : held.up ? 1.0f : -1.0f;
    if (pitchSide != 0.0f) pitchTarget = 0.5f * kPi * pitchSide;
    float pitchSpeed = ramp(pitchSide, pitchSide_, pitchHeld_);
    if (drag) {
        rollTarget = drag->x;
        pitchTarget = drag->y;
        rollSpeed = pitchSpeed = kTiltSpeed;
    }
    // Roll goes round the shorter way, so upside down and a side arrow meet at a quarter turn.
    roll_ = Wrap(roll_ + std::clamp(Wrap(rollTarget - roll_), -rollSpeed * dt, rollSpeed * dt));
    pitch_ = Approach(pitch_, pitchTarget, pitchSpeed * dt);

    glm::vec3 reading{std::sin(roll_) * std::cos(pitch_), -std::cos(roll_) * std::cos(pitch_),
                      -std::sin(pitch_)};

    WatchMouse(dt);
    if (burstLeft_ > 0) {
        shakeSign_ = -shakeSign_; // turns every frame, also across a burst started again
        reading.x += shakeSign_ * kShakeAmplitude;
        --burstLeft_;
    }
    return reading;
}

std::optional<glm::vec2> KeyboardTilt::DragTarget() {
    if (!readRightButton || !readMouse || !readRightButton()) {
        dragFrom_.reset();
        return std::nullopt;
    }
    const glm::vec2 at = readMouse();
    if (!dragFrom_) {
        dragFrom_ = at;
        dragPose_ = {roll_, pitch_};
    }
    const glm::vec2 moved = at - *dragFrom_;
    // Window y grows downward: dragging up takes the top edge away (pitch up).
    return glm::vec2(Wrap(dragPose_.x + moved.x * kDragPerPixel),
                     std::clamp(dragPose_.y - moved.y * kDragPerPixel, -0.5f * kPi, 0.5f * kPi));
}

void KeyboardTilt::WatchMouse(float dt) {
    if (!readMouse) return;
    const glm::vec2 now = readMouse();
    const std::optional<glm::vec2> before = lastMouse_;
    lastMouse_ = now;
    if (!before || dt <= 0.0f) return;
    const glm::vec2 stroke = now - *before;
    if (glm::length(stroke) / dt < kMouseShakeSpeed) return;
    if (lastStroke_ && glm::dot(stroke, *lastStroke_) < 0.0f) reversals_.push_back(clock_);
    lastStroke_ = stroke;
    while (!reversals_.empty() && clock_ - reversals_.front() > kMouseShakeWindow)
        reversals_.pop_front();
    if (int(reversals_.size()) >= kMouseReversals) {
        Shake();
        reversals_.clear();
    }
}

const std::vector<KeyboardTilt::HelpEntry>& KeyboardTilt::Help() {
    static const std::vector<HelpEntry> help{
        {{"Left", "Right"}, "tilt toward the left / right edge"},
        {{"Up", "Down"}, "tilt the top edge away / toward you"},
        {{"Right drag"}, "tilt with the mouse"},
        {{"U"}, "turn upside down, and back"},
        {{"S", "Space"}, "shake (or shake the mouse hard)"},
        {{"H"}, "hide this help"},
    };
    return help;
}

const std::vector<std::string>& KeyboardTilt::HelpLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (const HelpEntry& e : Help()) {
            std::string keys;
            for (const std::string& k : e.keys)
                keys += (keys.empty() ? "" : " / ") + k;
            out.push_back(keys + ": " + e.what);
        }
        return out;
    }();
    return lines;
}

} // namespace qz
