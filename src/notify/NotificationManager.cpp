/*
 * Rebuilds the reminder schedule and updates the day counters when the surviving instance first
 * becomes active, and adds one more reminder on quit. Init cancels, then schedules, then counts,
 * and that order matters for the first two. The texts come from the content code, the fire times
 * are worked out in NotificationSupport, and the counters live in the key-value store with copies
 * in the fields.
 */
#include "notify/NotificationManager.h"

#include <exception>
#include <string>
#include <vector>

#include "content/Reminders.h"
#include "core/GameHelper.h"
#include "notify/NotificationSupport.h"
#include "platform/runtime/Log.h"
#include "platform/storage/Prefs.h"

qz::Ref<NotificationManager> NotificationManager::instance;

namespace {

constexpr int kScheduleDays = 15;
constexpr int kSecondsPerDay = 86400;

// A stored time that is negative or later than now (a clock that wrapped in 2038 or was set by
// hand) would make the day counts negative or jump; it counts as now.
int SaneStoredTime(const char* key, int stored, int now) {
    if (stored >= 0 && stored <= now) return stored;
    qz::Log::Warning("Reminders: stored \"{}\" {} is {}; counted as now ({})", key, stored,
                     stored < 0 ? "negative" : "later than now", now);
    return now;
}

} // namespace

void NotificationManager::OnCreate() {
    // The static reference can outlast its scene object, so a destroyed one does not block a new
    // instance from taking over.
    if (instance && !instance->gameObject().destroyed()) {
        engine().Destroy(gameObject());
        return;
    }
    instance = SelfRef<NotificationManager>();
    engine().DontDestroyOnLoad(gameObject());
}

void NotificationManager::OnFirstActive() {
    // A duplicate never published itself, so it fails this test and the one in OnQuit, and neither
    // rebuilds the schedule nor adds a quit reminder.
    if (instance.get() == this) Init();
}

void NotificationManager::OnQuit() {
    if (instance.get() == this) SendQuitApplicationNotification();
}

void NotificationManager::Init() {
    // Must come before the scheduling, or it would remove the new reminders. It also clears the
    // quit reminder of an earlier run, whose id is not stored.
    NotificationSupport::CancelAllScheduledNotifications();
    qz::Log::Info("Show notifi test onStart");
    SendDayNotification();
    // The reminders are already scheduled here, so a failing store costs only the counters.
    try {
        GetDayData();
    } catch (const std::exception& e) {
        qz::Log::Error("Reminders: the day counters could not be updated: {}", e.what());
    }
}

void NotificationManager::SendDayNotification() {
    std::vector<std::string> texts = content::ReminderTexts();
    // Day 0 is today and day 14 the last, which makes at most 30 reminders. The text list must
    // hold at least two entries: the first for noon, the second for the evening.
    for (int day = 0; day < kScheduleDays; ++day) {
        NotificationSupport::CreateNotificationDayZ(texts[0], day, NotificationSupport::hour,
                                                    NotificationSupport::minute);
        NotificationSupport::CreateNotificationDayZ(texts[1], day, NotificationSupport::hour1,
                                                    NotificationSupport::minute1);
    }
}

void NotificationManager::GetDayData() {
    qz::KeyValueStore& store = qz::Prefs::Store();
    int now = NotificationSupport::CurrentTimeInSecond();
    if (!store.HasKey(kCreatedTime)) store.SetInt(kCreatedTime, now);
    CreatedTime = SaneStoredTime(kCreatedTime, store.GetInt(kCreatedTime, now), now);
    // Integer division drops the started day: 200000 s after the first start gives 2.
    DayInstall = (now - CreatedTime) / kSecondsPerDay;
    if (!store.HasKey(kDayPlay)) store.SetInt(kDayPlay, 0);
    DayPlay = store.GetInt(kDayPlay, 0);
    if (!store.HasKey(kDayLoginLastest)) store.SetInt(kDayLoginLastest, now);
    int last = SaneStoredTime(kDayLoginLastest, store.GetInt(kDayLoginLastest, now), now);
    // The gap runs from the previous start, and a start adds at most one. 86399 s adds nothing,
    // 86400 s adds one, and so does a gap of ten days.
    if (now - last > kSecondsPerDay - 1) GameHelper::CountOneMore(DayPlay, kDayPlay);
    // Together, so a start cut short between them neither loses nor doubles a day played.
    store.SetBatch({{kDayLoginLastest, qz::StoreValue::Int(now)}, {kDayPlay, qz::StoreValue::Int(DayPlay)}});
}

void NotificationManager::SendFoodFull(int time) {
    std::vector<std::string> texts = content::ReminderTexts();
    // Both bounds are inclusive, hence the minus one. The list must not be empty, since 0 - 1
    // wraps around in size_t.
    std::uniform_int_distribution<size_t> pick(0, texts.size() - 1);
    const std::string& text = texts[pick(random_)];
    qz::Log::Info("Show notification");
    // Cancelled before the new id overwrites the old one, which is the only handle on that
    // reminder.
    if (_foodId != -1) NotificationSupport::CancelScheduleNotification(_foodId);
    _foodId = NotificationSupport::CreateNotifycation(text, time);
}

void NotificationManager::SendQuitApplicationNotification() {
    SendFoodFull(kQuitReminderSeconds);
}
