#include "drink_scene/LiquidSurface.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/render/Pictures.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace {

constexpr float kPi = 3.14159265f;

// The angle of the gravity pivot's forward axis in the screen plane.
float PivotAngle(const qz::GameObject* pivot) {
    if (!pivot) return 0.0f;
    const glm::vec3 forward = pivot->transform.localRotation * glm::vec3(0, 0, 1);
    return std::atan2(forward.y, forward.x);
}

float Wrapped(float a) {
    while (a > kPi)
        a -= 2 * kPi;
    while (a < -kPi)
        a += 2 * kPi;
    return a;
}

} // namespace

glm::vec4 LiquidSurface::AverageColour(const std::string& picture) {
    static std::map<std::string, glm::vec4> cache;
    if (auto it = cache.find(picture); it != cache.end()) return it->second;
    glm::vec4 average{0.93f, 0.86f, 0.74f, 1.0f};
    // A smaller copy when there is one: the whole picture decoded at the scene's start was the
    // largest block of memory the game held.
    if (SDL_Surface* s = qz::Pictures::LoadForColours(picture)) {
        glm::dvec3 sum{0.0};
        double weight = 0;
        // Every fourth pixel of the whole picture, as many of the copy.
        const int whole = std::max(1, qz::Pictures::Size(picture).x);
        const int step = std::max(1, int(std::lround(4.0 * s->w / whole)));
        SDL_LockSurface(s);
        // The top of the picture lies along the surface: that is the colour the drink shows there.
        for (int y = 0; y < std::max(1, s->h / 6); y += step) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; x += step) {
                const uint8_t* p = row + x * 4;
                const double a = p[3] / 255.0;
                sum += glm::dvec3(p[0], p[1], p[2]) / 255.0 * a;
                weight += a;
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        if (weight > 0) average = {glm::vec3(sum / weight), 1.0f};
    } else {
        qz::Log::Warning("drink scene: milk picture {} could not be read; the drink keeps its cream colour",
                         picture);
    }
    cache[picture] = average;
    return average;
}

void LiquidSurface::OnFirstActive() {
    // An empty layer still gets an entry, because Place pairs layers and base_ by index.
    for (const auto& layer : layers)
        base_.push_back(layer ? layer->gameObject().transform.localPosition : glm::vec3(0.0f));
    if (band) bandBase_ = band->gameObject().transform.localPosition;
    lastPivot_ = PivotAngle(gameObject().parent());
    lastReading_ = qz::Input::Get().acceleration;
}

void LiquidSurface::OnFrame() {
    Tint();
    const float dt = engine().time.deltaTime;
    if (dt <= 0.0f) return; // paused: the surface holds still with the game

    // Turning the tilt drags the drawn surface behind; a sideways jolt throws it. A damped spring
    // brings it back across gravity.
    const float pivot = PivotAngle(gameObject().parent());
    // The first running frame has no earlier frame to compare with, so turn and jolt count as zero
    // and the surface starts without a kick.
    const float turn = started_ ? Wrapped(pivot - lastPivot_) : 0.0f;
    lastPivot_ = pivot;
    const glm::vec3 reading = qz::Input::Get().acceleration;
    const float jolt = started_ ? reading.x - lastReading_.x : 0.0f;
    lastReading_ = reading;
    started_ = true;

    const float w = 2 * kPi * kNaturalHz;
    // Both inputs are changes over the whole frame, not rates, so they are added to the speed once
    // and not multiplied by time. A turn of 0.1 rad adds -0.5 rad/s; a jolt of 1 g adds 0.6 rad/s.
    speed_ += -kLag * turn + kShakeKick * jolt;
    // The spring is integrated in steps of at most 1/60 s so that a slow frame cannot make it
    // unstable. A frame of 0.04 s runs as two full steps and a remainder of about 0.007 s;
    // anything beyond 0.25 s is dropped.
    for (float left = std::min(dt, 0.25f); left > 0.0f;) {
        const float h = std::min(left, 1.0f / 60.0f);
        // The speed is updated before the angle that uses it; this order keeps the oscillation
        // from gaining energy at this step size.
        speed_ += (-w * w * angle_ - 2 * kDamping * w * speed_) * h;
        angle_ = std::clamp(angle_ + speed_ * h, -kMaxSwing, kMaxSwing);
        left -= h;
    }
    clock_ += dt;
    Place();
}

void LiquidSurface::Tint() {
    const qz::SpriteRenderer* first = layers.empty() ? nullptr : layers.front().get();
    // With no first layer the name compares equal to itself below, so the last colour is kept.
    const std::string& picture = first ? first->sprite.path : tinted_;
    if (picture == tinted_ || picture.empty()) return;
    tinted_ = picture;
    colour_ = AverageColour(picture);
    // The band is 60% white: a cream red of 0.93 becomes 0.93 * 0.4 + 0.6 = 0.972.
    if (band) band->color = {glm::mix(glm::vec3(colour_), glm::vec3(1.0f), 0.6f), 1.0f};
}

void LiquidSurface::Place() {
    // The layers turn about the middle of the surface line, so the swing rocks the surface and
    // leaves the depths where they are.
    const float t = float(clock_);
    const float swing = angle_ + 0.006f * std::sin(t * 1.7f); // a still drink still breathes
    const float c = std::cos(swing), s = std::sin(swing);
    const glm::vec2 centre{0.0f, surfaceY};
    auto turn = [&](glm::vec3 p) {
        const glm::vec2 d = glm::vec2(p) - centre;
        return glm::vec3(centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y), p.z);
    };
    for (size_t i = 0; i < layers.size() && i < base_.size(); ++i) {
        qz::SpriteRenderer* layer = layers[i].get();
        if (!layer) continue;
        qz::Transform& tr = layer->gameObject().transform;
        tr.localPosition = turn(base_[i]);
        tr.SetLocalAngleZ(glm::degrees(swing));
    }
    if (qz::SpriteRenderer* foam = band.get()) {
        // The slide runs from 0 up to one repeat and is then centred by subtracting half. With a
        // repeat of 1, t = 2 gives 0.7 - 0.5 = 0.2. At the wrap the band steps back exactly one
        // repeat, which stays unseen as long as waveLength matches the picture. It must not be
        // zero.
        const float slide = std::fmod(t * kSlide, waveLength);
        const float bob = 0.018f * std::sin(t * 2.3f);
        qz::Transform& tr = foam->gameObject().transform;
        tr.localPosition = turn(bandBase_ + glm::vec3(slide - waveLength / 2, bob, 0.0f));
        tr.SetLocalAngleZ(glm::degrees(swing));
    }
}
