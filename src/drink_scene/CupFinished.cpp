#include "drink_scene/CupFinished.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

void CupFinished::OnFirstActive() {
    if (badge) badge->SetActive(false);
    wasEmpty_ = realWorldGravity && realWorldGravity->outOfWater;
}

void CupFinished::OnFrame() {
    if (!realWorldGravity || !badge) return;
    // A refill keeps the cup counted empty until it is full; only a drink going dry starts this.
    const bool empty = realWorldGravity->outOfWater;
    if (empty && !wasEmpty_) {
        left_ = kShown;
        badge->SetActive(true);
    }
    wasEmpty_ = empty;
    if (left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - engine().time.deltaTime);
    const float age = kShown - left_;
    // Overshoots a little as it pops in, then holds.
    const float grow = std::min(age / kPop, 1.0f);
    const float scale =
        grow < 1.0f ? 1.15f * std::sin(grow * 1.5708f) : 1.0f + 0.15f * std::exp(-(age - kPop) * 12);
    badge->transform.localScale = glm::vec3(scale, scale, 1.0f);
    if (left_ <= 0.0f) badge->SetActive(false);
}
