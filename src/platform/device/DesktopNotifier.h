#pragma once
// Shows notifications through the desktop's notification service (libnotify over the session
// bus). A service that is missing or slow never holds up the game: the calls run on a worker
// thread, only when a session bus is there to ask (never starting one), and each outcome is logged
// on the main loop. The worker opens libnotify at the first notification, so a run that shows none
// never loads it.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/SystemNotifier.h"
#include "platform/runtime/Engine.h"

namespace qz {

class DesktopNotifier : public FrameSystem, public SystemNotifier {
public:
    // Takes part in `engine`'s frames until destroyed; `engine` must outlive it.
    DesktopNotifier(Engine& engine, std::string appName);
    // Waits for a call in progress (a service that answers at all answers quickly).
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Hands the notification to the worker and returns at once; `iconFile` may be empty.
    void Show(const std::string& title, const std::string& body, const std::string& iconFile = "") override;

    // Outcomes so far.
    int ShownCount() const { return shown_; }
    int UnansweredCount() const { return unanswered_; }
    // Requests not yet answered.
    size_t Outstanding() const;

    // Logs the outcomes the worker has.
    void PollEvents() override;

private:
    struct Request {
        std::string title;
        std::string body;
        std::string iconFile;
    };
    struct Outcome {
        std::string title;
        bool shown;
        std::string why; // when not shown
    };
    void Work();
    Outcome Deliver(const Request& request);

    Engine& engine_;
    std::string appName_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::vector<Outcome> outcomes_;
    size_t outstanding_ = 0;
    bool stop_ = false;
    std::thread worker_;
    bool delivered_ = false; // the worker opened libnotify (touched by the worker only)
    int shown_ = 0;
    int unanswered_ = 0;
};

} // namespace qz
