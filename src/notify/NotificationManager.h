#pragma once
// The reminder schedule: at every start it drops every reminder scheduled before and sets one at
// noon and one at 20:00 on each of the next fifteen days, counting today (those already past are
// left out); a quit adds one two hours later. The same start-up keeps three day counters in the
// store ("CreatedTime", "DayPlay", "DayLoginLastest"), in 32-bit local wall-clock seconds.

#include <cstdint>
#include <random>

#include "platform/runtime/Engine.h"

class NotificationManager : public qz::Component {
public:
    // The first instance publishes itself and survives scene changes; a later one removes its own
    // scene object.
    void OnCreate() override;
    // Init().
    void OnFirstActive() override;
    // The quit reminder, SendQuitApplicationNotification().
    void OnQuit() override;

    static NotificationManager* Instance() { return instance.get(); }

    // The start-up: cancel all, the fifteen-day schedule, the day counters.
    void Init();
    void SendDayNotification();
    void GetDayData();
    // Schedules the quit reminder `time` s from now, replacing the one of this run.
    void SendFoodFull(int time);
    void SendQuitApplicationNotification();

    // Store keys.
    static constexpr const char* kCreatedTime = "CreatedTime";
    static constexpr const char* kDayPlay = "DayPlay";
    static constexpr const char* kDayLoginLastest = "DayLoginLastest";
    static constexpr int kQuitReminderSeconds = 7200;

    static qz::Ref<NotificationManager> instance;
    int _foodId = -1;    // the quit reminder scheduled in this run; -1 when none
    int CreatedTime = 0; // local wall-clock s of the very first start
    int DayPlay = 0;     // starts that came at least a day after the previous one
    int DayInstall = 0;  // whole days since the first start; not stored

private:
    std::mt19937 random_{std::random_device{}()};
};
