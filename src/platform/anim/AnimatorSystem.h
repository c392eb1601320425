#pragma once
// Runs every enabled Animator on an active object in the frame's animation phase, in the order
// they were enabled.

#include <vector>

#include "platform/runtime/Engine.h"

namespace qz {

class Animator;

class AnimatorSystem : public FrameSystem {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // The system animators join when enabled; null when none exists.
    static AnimatorSystem* Current();

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t Count() const;

    void Animate(float dt) override;

private:
    Engine& engine_;
    std::vector<Animator*> animators_; // null where one left during Animate
    bool animating_ = false;
};

} // namespace qz
