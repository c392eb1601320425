#pragma once
// The start-up of a local network stand-in: the first Start begins it and it completes after its
// time, telling every caller that asked meanwhile, once each, in the order they asked; a Start
// after it completed is answered too, still later, never inside the call.

#include <functional>
#include <vector>

#include "platform/services/AnswerQueue.h"

namespace qz {

class LocalStartUp {
public:
    // `answers` must outlive it.
    explicit LocalStartUp(AnswerQueue& answers) : answers_(answers) {}

    void Start(double seconds, std::function<void()> done);
    bool Done() const { return done_; }

private:
    AnswerQueue& answers_;
    bool done_ = false;
    bool starting_ = false;
    std::vector<std::function<void()>> waiters_;
};

} // namespace qz
