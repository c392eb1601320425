#pragma once
// Answers of a local service stand-in, handed to the game later and on the main loop, as the real
// services continue their asynchronous calls there: each is delivered while the engine polls its
// platform events, at the first frame at or after its due time (unscaled time, as a service's own
// clock does not stop with the game).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/Engine.h"

namespace qz {

class ServiceAnswers : public FrameSystem {
public:
    // Takes part in `engine`'s frames until destroyed; `engine` must outlive it.
    explicit ServiceAnswers(Engine& engine);
    ~ServiceAnswers() override;
    ServiceAnswers(const ServiceAnswers&) = delete;
    ServiceAnswers& operator=(const ServiceAnswers&) = delete;

    // Runs `deliver` on the main loop `seconds` from now (0: at the next frame's event poll).
    void Later(double seconds, std::function<void()> deliver);
    size_t Pending() const { return pending_.size(); }

    void PollEvents() override;

private:
    struct Answer {
        double due; // unscaled engine time, s
        uint64_t order;
        std::function<void()> deliver;
    };
    Engine& engine_;
    std::vector<Answer> pending_;
    uint64_t nextOrder_ = 0;
};

} // namespace qz
