#include "platform/services/AnswerQueue.h"

#include <algorithm>
#include <iterator>

namespace qz {
namespace {
// Answers due within this much of the frame's time are delivered in that frame.
constexpr double kDueSlack = 1e-6;
} // namespace

AnswerQueue::AnswerQueue(Engine& engine, SystemOrder order) : engine_(engine) {
    engine_.AddSystem(this, order);
}

AnswerQueue::~AnswerQueue() {
    engine_.RemoveSystem(this);
}

void AnswerQueue::Later(double seconds, std::function<void()> deliver, int64_t minFrames) {
    pending_.push_back({engine_.time.unscaledTime + seconds,
                        engine_.time.frameCount + std::max<int64_t>(minFrames, 1), nextOrder_++,
                        std::move(deliver)});
}

void AnswerQueue::PollEvents() {
    double now = engine_.time.unscaledTime + kDueSlack;
    int64_t frame = engine_.time.frameCount;
    std::vector<Answer> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [now, frame](const Answer& a) {
        return a.due > now || a.frame > frame;
    });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Answer& a, const Answer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Answers may ask for more; those come in a later frame.
    for (Answer& a : due)
        a.deliver();
}

} // namespace qz
