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

    float rollTarget = upsideDown_ ? kPi : 0.0f;
    if (held.left != held.right) rollTarget = held.left ? -0.5f * kPi : 0.5f * kPi;
    // Roll goes round the shorter way, so upside down and a side arrow meet at a quarter turn.
    roll_ = Wrap(roll_ + std::clamp(Wrap(rollTarget - roll_), -kTiltSpeed * dt, kTiltSpeed * dt));

    float pitchTarget = 0.0f;
    if (held.up != held.down) pitchTarget = held.up ? 0.5f * kPi : -0.5f * kPi;
    pitch_ = Approach(pitch_, pitchTarget, kTiltSpeed * dt);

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

const std::vector<std::string>& KeyboardTilt::HelpLines() {
    static const std::vector<std::string> lines{
        "Left / Right: tilt the phone toward its left / right edge",
        "Up / Down: tilt the top edge away from / toward you",
        "U: turn the phone upside down (and back)",
        "S or Space: shake the phone",
        "Shake the mouse hard: shake the phone",
        "H: hide this help",
    };
    return lines;
}

} // namespace qz
