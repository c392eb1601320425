/*
 * Gathers callbacks behind one timed answer; done_ is set and the list swapped out before they
 * run, so a callback can call Start again without disturbing the loop.
 */
#include "platform/services/LocalStartUp.h"

namespace qz {

void LocalStartUp::Start(double seconds, std::function<void()> done) {
    if (done_) {
        if (done) answers_.Later(0, std::move(done));
        return;
    }
    if (done) waiters_.push_back(std::move(done));
    if (starting_) return;
    starting_ = true;
    answers_.Later(seconds, [this] {
        done_ = true;
        starting_ = false;
        std::vector<std::function<void()>> waiters;
        waiters.swap(waiters_);
        for (auto& w : waiters)
            w();
    });
}

} // namespace qz
