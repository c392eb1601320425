#include "notify/NotificationManager.h"

#include <exception>
#include <string>
#include <vector>

#include "content/Reminders.h"
#include "core/GameHelper.h"
#include "notify/NotificationSupport.h"
#include "platform/device/Device.h"
#include "platform/device/LocalNotifications.h"
#include "platform/runtime/Log.h"
#include "platform/storage/Prefs.h"

qz::Ref<NotificationManager> NotificationManager::instance;

namespace {

constexpr int kScheduleDays = 15;
constexpr int kSecondsPerDay = 86400;
// Reminders this close fall due together.
constexpr int kTogetherSeconds = 3600;

// Seconds from a stored time to now. The times are 32-bit and wrap to negative in 2038, so the
// gap is counted as that arithmetic wraps; a time later than now (a clock set back by hand) would
// make the counts negative, and counts as now.
int SecondsSinceStored(const char* key, int stored) {
    const int since = GameHelper::SecondsSince(stored);
    if (since >= 0) return since;
    qz::Log::Warning("Reminders: stored \"{}\" {} is later than now; counted as now", key, stored);
    return 0;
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
    // The schedule is replaced as a whole: one write rather than thirty, and a start cut short
    // keeps the schedule it had.
    qz::Device::Notifications().WriteTogether([this] {
        NotificationSupport::CancelAllScheduledNotifications();
        qz::Log::Info("Show notifi test onStart");
        SendDayNotification();
    });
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
    CreatedTime = store.GetInt(kCreatedTime, now);
    DayInstall = SecondsSinceStored(kCreatedTime, CreatedTime) / kSecondsPerDay;
    if (!store.HasKey(kDayPlay)) store.SetInt(kDayPlay, 0);
    DayPlay = store.GetInt(kDayPlay, 0);
    if (!store.HasKey(kDayLoginLastest)) store.SetInt(kDayLoginLastest, now);
    const int last = store.GetInt(kDayLoginLastest, now);
    if (SecondsSinceStored(kDayLoginLastest, last) > kSecondsPerDay - 1)
        GameHelper::CountOneMore(DayPlay, kDayPlay);
    // Together, so a start cut short between them neither loses nor doubles a day played.
    store.SetBatch({{kDayLoginLastest, qz::StoreValue::Int(now)}, {kDayPlay, qz::StoreValue::Int(DayPlay)}});
}

void NotificationManager::SendFoodFull(int time) {
    std::vector<std::string> texts = content::ReminderTexts();
    std::uniform_int_distribution<size_t> pick(0, texts.size() - 1);
    const std::string& text = texts[pick(random_)];
    qz::Log::Info("Show notification");
    if (_foodId != -1) NotificationSupport::CancelScheduleNotification(_foodId);
    _foodId = -1;
    // Two reminders at once are one too many: the one already scheduled is reminder enough.
    if (NotificationSupport::ScheduledNear(time, kTogetherSeconds)) {
        qz::Log::Info("Reminders: a reminder falls due within the hour of the quit reminder; no second one");
        return;
    }
    _foodId = NotificationSupport::CreateNotifycation(text, time);
}

void NotificationManager::SendQuitApplicationNotification() {
    SendFoodFull(kQuitReminderSeconds);
}
