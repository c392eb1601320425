#include "platform/services/ServiceAnswers.h"

#include <algorithm>

namespace qz {
namespace {
// Answers due within this much of the frame's time are delivered in that frame.
constexpr double kDueSlack = 1e-6;
} // namespace

ServiceAnswers::ServiceAnswers(Engine& engine) : engine_(engine) {
    engine_.AddSystem(this);
}

ServiceAnswers::~ServiceAnswers() {
    engine_.RemoveSystem(this);
}

void ServiceAnswers::Later(double seconds, std::function<void()> deliver) {
    pending_.push_back(
        {engine_.time.unscaledTime + std::max(0.0, seconds), nextOrder_++, std::move(deliver)});
}

void ServiceAnswers::PollEvents() {
    if (pending_.empty()) return;
    double now = engine_.time.unscaledTime + kDueSlack;
    std::vector<Answer> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Answer& a) { return a.due > now; });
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
