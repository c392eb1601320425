/*
 * Keeps raw pointers to animators, which join and leave through the one current system, and
 * advances them when the engine calls Animate. The list may change during a pass: arrivals are
 * appended and leavers leave a null behind, so the loop's indices hold until the pass ends.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/anim/Animator.h"

namespace qz {
namespace {

AnimatorSystem* g_current = nullptr;

} // namespace

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
    assert(!g_current && "only one AnimatorSystem may exist at a time");
    g_current = this;
    engine_.AddSystem(this, SystemOrder::Animators);
}

AnimatorSystem::~AnimatorSystem() {
    engine_.RemoveSystem(this);
    if (g_current == this) g_current = nullptr;
}

AnimatorSystem* AnimatorSystem::Current() {
    return g_current;
}

void AnimatorSystem::Register(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    if (animating_)
        *it = nullptr; // the loop in Animate is walking the list
    else
        animators_.erase(it);
}

size_t AnimatorSystem::Count() const {
    return size_t(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Animate(float dt) {
    animating_ = true;
    // Index loop: a clip's setter may enable or disable animators.
    for (size_t i = 0; i < animators_.size(); ++i) {
        // The size is read again on each turn, so an animator enabled during the pass is reached
        // in it too.
        Animator* a = animators_[i];
        if (a && a->ActiveAndEnabled()) a->Advance(dt);
    }
    animating_ = false;
    // Erasing inside the loop would shift the next animator into an index already passed and skip
    // it.
    std::erase(animators_, nullptr);
}

} // namespace qz
