#pragma once
// Names one started tween. Stays valid after the tween ends and then reads as not active;
// every setter on an ended tween does nothing. Setters return the handle so a start reads as
// one line: TweenScale(button, {1.1f, 1.1f, 1.1f}, 0.3f).SetLoops(-1, LoopType::Yoyo);

#include <cstdint>
#include <functional>

#include "platform/anim/Ease.h"

namespace qz {

enum class LoopType {
    Restart, // each cycle runs from start to end again
    Yoyo,    // every second cycle runs back from end to start
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Curve of each cycle; kDefaultEase when never set.
    TweenHandle& SetEase(Ease ease);
    // Seconds of game time before the tween begins (and reads its start value), default 0.
    TweenHandle& SetDelay(float seconds);
    // Number of cycles, default 1; -1 repeats until killed or its owner is destroyed.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Called once, after the last cycle or on Kill(true); never for an endless tween that
    // is simply dropped.
    TweenHandle& OnComplete(std::function<void()> call);

    // Stops the tween. With `complete` the value jumps to where the last cycle ends and the
    // completion call runs.
    void Kill(bool complete = false);
    bool IsActive() const;

    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

private:
    friend class TweenSystem;
    TweenHandle(uint64_t system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}

    uint64_t system_ = 0; // serial of the system that runs it; 0 names no tween
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace qz
