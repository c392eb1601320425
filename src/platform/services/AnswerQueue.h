#pragma once
// How the local service stand-ins answer: later, on the main loop, as the real services do. An
// answer is delivered in the frame's event phase once its delay (unscaled time: the services'
// clocks do not stop with the game) has passed and at least kAnswerFrames frames have begun;
// answers due in the same frame come in the order of their due time, then in the order asked.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/Engine.h"

namespace qz {

class AnswerQueue : public FrameSystem {
public:
    static constexpr int64_t kAnswerFrames = 2;

    // Takes part in `engine`'s frames, at `order` in each phase, until destroyed; `engine` must
    // outlive it.
    explicit AnswerQueue(Engine& engine, SystemOrder order = SystemOrder::Mediation);
    ~AnswerQueue() override;
    AnswerQueue(const AnswerQueue&) = delete;
    AnswerQueue& operator=(const AnswerQueue&) = delete;

    // Runs `deliver` on the main loop `seconds` from now, and not before `minFrames` more frames
    // have begun (1: a service that answers at once, from the device, at the next frame).
    void Later(double seconds, std::function<void()> deliver, int64_t minFrames = kAnswerFrames);
    size_t Pending() const { return pending_.size(); }

    void PollEvents() override;

private:
    struct Answer {
        double due;    // unscaled engine time, s
        int64_t frame; // not before this frame
        uint64_t order;
        std::function<void()> deliver;
    };
    Engine& engine_;
    std::vector<Answer> pending_;
    uint64_t nextOrder_ = 0;
};

} // namespace qz
