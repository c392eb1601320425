/*
 * Draws a falling ribbon by moving two heights, head_ and tail_, between top and the liquid's
 * surface and laying a fixed pool of child sprites over the span between them. OnFirstActive
 * builds the pool, and OnFrame then reads the fill flag, moves the ends, and either hides
 * everything or places the pieces and the splash.
 */
#include "drink_scene/FillStream.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

void FillStream::OnFirstActive() {
    for (int i = 0; i < kSegments; ++i) {
        qz::GameObject& o = engine().CreateObject("stream[" + std::to_string(i) + "]", &gameObject());
        auto& picture = o.AddComponent<qz::SpriteRenderer>();
        picture.SetSprite("ui/pour_stream");
        picture.sortingOrder = -1; // behind the milk
        segments_.push_back(&picture);
    }
    head_ = tail_ = top;
    Hide();
}

void FillStream::Hide() {
    for (qz::SpriteRenderer* s : segments_)
        s->SetEnabled(false);
    if (splash) splash->SetEnabled(false);
    shown_ = false;
}

void FillStream::OnFrame() {
    const float dt = engine().time.deltaTime;
    WaterPivot* water = waterPivot.get();
    qz::GameObject* body = water ? water->_transformWaterPivot.get() : nullptr;
    if (!body) return;
    qz::GameObject& liquid = *body;
    // Updated before the dt check, so Pouring() follows the fill even on a frame where no time
    // passes.
    pouring_ = water->isFilling;
    if (dt <= 0.0f) return;

    // Where the stream lands: the surface, straight below the spout while the cup pours upright.
    const float surface = std::min(liquid.WorldPosition().y + surfaceY, top);
    if (pouring_) {
        if (tail_ < top && head_ <= tail_) head_ = tail_ = top; // a new pour after one has ended
        tail_ = top;
        head_ = std::max(head_ - fallSpeed * dt, surface);
    } else {
        tail_ = std::max(tail_ - fallSpeed * dt, surface);
        // The surface can move between frames, so the head is held at or above it and never above
        // the tail.
        head_ = std::max(std::min(head_, tail_), surface);
        if (tail_ <= surface + 1e-3f) {
            if (shown_) Hide();
            head_ = tail_ = top;
            return;
        }
    }
    if (tail_ - head_ < 1e-3f) {
        if (shown_) Hide();
        return;
    }

    clock_ += dt;
    // The offset wraps after one segment, where each piece has reached the place of the next, so
    // the ribbon does not jump.
    flow_ = std::fmod(flow_ + flowSpeed * dt, kSegment);
    const glm::vec4 colour{glm::mix(glm::vec3(liquidSurface ? liquidSurface->DrinkColour() : glm::vec4(1.0f)),
                                    glm::vec3(1.0f), 0.3f),
                           1.0f};
    // Segments run down from one segment above the tail; each is cut to the part above the head.
    const float start = tail_ + kSegment - flow_;
    for (int i = 0; i < kSegments; ++i) {
        qz::SpriteRenderer* s = segments_[size_t(i)];
        // With tail_ 5.3 and flow_ 0.3, start is 6.3: piece 0 would span 5.0 to 6.3 and is cut at
        // 5.3, and piece 1 spans 3.7 to 5.0.
        const float hi = std::min(start - float(i) * kSegment, tail_);
        const float lo = std::max(start - float(i + 1) * kSegment, head_);
        if (hi <= lo) {
            s->SetEnabled(false);
            continue;
        }
        s->SetEnabled(true);
        s->color = colour;
        s->size = {width, hi - lo};
        s->gameObject().transform.localPosition = {0.0f, (hi + lo) / 2, 0.0f}; // the stream hangs at x 0
    }
    if (qz::SpriteRenderer* drop = splash.get()) {
        const bool landing = head_ <= surface + 1e-3f;
        drop->SetEnabled(landing);
        if (landing) {
            const float pulse = 1.0f + 0.1f * std::sin(float(clock_) * 15.0f);
            // Width and height swing opposite ways: a pulse of 1.1 gives 0.99 by 0.405.
            drop->size = {0.9f * pulse, 0.45f * (2.0f - pulse)};
            drop->color = {glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.4f), 0.95f};
            drop->gameObject().transform.localPosition = {0.0f, surface + 0.08f, 0.0f};
        }
    }
    shown_ = true;
}
