#pragma once
// Tweens: a value animated from a start to an end over seconds of game time, with an easing
// curve, a delay, loops and a completion call. They advance in the frame's tween phase, so a
// time scale of 0 holds them. A tween with an owner object is dropped, without touching its
// value, as soon as the owner is destroyed; it keeps running while the owner is inactive.
//
// One TweenSystem is current at a time; the Tween* functions below start tweens on it.
//
//     TweenFloat(imgProgress, fill, 0.35f, 2.0f, [img](float v) { img->fillAmount = v; })
//         .SetEase(Ease::Linear);

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/TweenHandle.h"
#include "platform/runtime/Engine.h"

namespace qz {

// What a tween does, independent of the type of its value.
struct TweenSpec {
    GameObject* owner = nullptr;      // the tween ends silently when this is destroyed; may be null
    float duration = 0;               // seconds of game time per cycle
    std::function<void()> begin;      // once, when the delay is over: reads start values
    std::function<void(float)> apply; // eased progress: 0 the start value, 1 the end value
};

class TweenSystem : public FrameSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system the Tween* functions use; null when none exists.
    static TweenSystem* Current();

    TweenHandle Start(TweenSpec def);

    // Kills every tween owned by `owner`, completing them when asked.
    void KillTweensOf(const GameObject& owner, bool complete = false);
    size_t ActiveCount() const;

    void Animate(float dt) override;

private:
    friend class TweenHandle;
    struct Entry {
        Ref<GameObject> owner;
        bool owned = false;
        int64_t createdFrame = 0;
        double elapsed = 0; // seconds since the delay ended, over all cycles
        double delayLeft = 0;
        double duration = 0;
        Ease ease = kDefaultEase;
        int loops = 1; // -1 endless
        LoopType loopType = LoopType::Restart;
        bool begun = false;
        bool alive = true;
        std::function<void()> begin;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    struct Slot {
        std::unique_ptr<Entry> entry; // kept until the end of Animate when killed during it
        uint32_t generation = 1;
    };

    Entry* Find(const TweenHandle& h);
    // Advances one tween; false when it has ended.
    bool Step(Entry& e, double dt);
    void Finish(uint32_t index, bool complete);
    void Free(uint32_t index);
    bool OwnerGone(const Entry& e) const;
    float EndProgress(const Entry& e) const;

    Engine& engine_;
    uint64_t serial_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> pendingFree_;
    bool animating_ = false;
};

// --- Starting tweens on the current system. Each returns an empty handle, after an error line,
// when no TweenSystem exists.

// `set` receives from .. to; the tween is dropped when `owner` (may be null) is destroyed.
TweenHandle TweenFloat(GameObject* owner, float from, float to, float seconds,
                       std::function<void(float)> set);
// The start value is read from `get` when the tween begins, after its delay.
TweenHandle TweenFloatFrom(GameObject* owner, std::function<float()> get, float to, float seconds,
                           std::function<void(float)> set);
TweenHandle TweenVec2(GameObject* owner, glm::vec2 from, glm::vec2 to, float seconds,
                      std::function<void(glm::vec2)> set);
TweenHandle TweenVec3(GameObject* owner, glm::vec3 from, glm::vec3 to, float seconds,
                      std::function<void(glm::vec3)> set);
// Local position (the anchored position of a UI rectangle) and local scale of `target`, from
// their values when the tween begins; `target` owns the tween.
TweenHandle TweenLocalPosition(GameObject& target, glm::vec3 to, float seconds);
TweenHandle TweenScale(GameObject& target, glm::vec3 to, float seconds);

} // namespace qz
