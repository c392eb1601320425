#pragma once
// Bubbles rising through the drink: small rings that drift up from the depths, wobble a little and
// vanish as they reach the surface, then start again below. They live in the liquid's frame, so
// "up" is always against gravity and they go wherever the drink goes. A fixed seed keeps every run
// alike on the virtual clock.

#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Component.h"

class Bubbles : public qz::Component {
public:
    void OnFirstActive() override;
    void OnFrame() override;

    int count = 36;
    float surfaceY = 0.2f;     // the surface line, in the liquid's frame
    float halfWidth = 5.0f;    // across the liquid, world units: what any tilt shows
    float cornerReach = 5.74f; // half the screen diagonal: the deepest point on screen
    int sortingOrder = 2;      // over the milk, under the surface band and the toppings

    static constexpr unsigned kSeed = 20261224;

private:
    struct Bubble {
        qz::SpriteRenderer* picture = nullptr; // on a child object: it goes with this component
        glm::vec2 at{0.0f};
        float rise = 0.5f, size = 0.1f, phase = 0.0f;
    };
    // Depth below the surface that the screen can show at the current level.
    float VisibleDepth() const;
    void Respawn(Bubble& b, bool anywhere);

    std::vector<Bubble> bubbles_;
    std::mt19937 random_{kSeed};
    double clock_ = 0.0;
};
