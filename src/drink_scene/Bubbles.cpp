#include "drink_scene/Bubbles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace {
constexpr float kFadeBand = 0.3f; // bubbles fade out over this much below the surface
} // namespace

void Bubbles::OnFirstActive() {
    for (int i = 0; i < count; ++i) {
        qz::GameObject& o = engine().CreateObject("bubble[" + std::to_string(i) + "]", &gameObject());
        auto& picture = o.AddComponent<qz::SpriteRenderer>();
        picture.SetSprite("ui/bubble");
        picture.sortingOrder = sortingOrder;
        Bubble b;
        b.picture = &picture;
        Respawn(b, true);
        bubbles_.push_back(b);
    }
}

float Bubbles::VisibleDepth() const {
    // The level L puts the surface L + surfaceY... above the screen's centre against gravity, and
    // the deepest corner lies half the diagonal beyond the centre.
    const float level = gameObject().transform.localPosition.z;
    return std::max(0.5f, -level + surfaceY + cornerReach);
}

void Bubbles::Respawn(Bubble& b, bool anywhere) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float depth = VisibleDepth();
    b.size = 0.05f + 0.11f * unit(random_) * unit(random_);
    b.rise = 0.35f + 0.5f * unit(random_) + b.size * 2.0f; // big bubbles rise faster
    b.phase = 6.2832f * unit(random_);
    b.at.x = (2 * unit(random_) - 1) * halfWidth;
    b.at.y =
        surfaceY - (anywhere ? kFadeBand + unit(random_) * depth : depth * (0.85f + 0.15f * unit(random_)));
}

void Bubbles::OnFrame() {
    const float dt = engine().time.deltaTime;
    clock_ += dt;
    const float t = float(clock_);
    for (Bubble& b : bubbles_) {
        b.at.y += b.rise * dt;
        const float below = surfaceY - b.size - b.at.y;
        if (below <= 0.0f) {
            Respawn(b, false);
            continue;
        }
        const float fade = std::clamp(below / kFadeBand, 0.0f, 1.0f);
        const float wobble = 0.04f * std::sin(t * 3.1f + b.phase);
        b.picture->gameObject().transform.localPosition = {b.at.x + wobble, b.at.y, 0.0f};
        const float grow = 1.0f + 0.35f * (1.0f - fade); // a last swell as it reaches the top
        b.picture->size = glm::vec2(2 * b.size * grow);
        b.picture->color = {1.0f, 1.0f, 1.0f, 0.75f * fade};
    }
}
