#include "ads/AdsSDK.h"

#include "ads/AOAManager.h"
#include "ads/AdsManager.h"
#include "ads/MaxManager.h"
#include "analytics/EventName.h"
#include "analytics/FirebaseManager.h"
#include "core/GameHelper.h"
#include "platform/runtime/Log.h"
#include "platform/storage/Prefs.h"

void AdsSDK::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsInstance()) engine().DontDestroyOnLoad(gameObject());
}

void AdsSDK::OnFirstActive() {
    if (IsInstance()) StartRoutine(IE_StartUp());
}

qz::Routine AdsSDK::IE_StartUp() {
    _isAdsSetupDone = false;
    qz::KeyValueStore& store = qz::Prefs::Store();
    int now = GameHelper::CurrentTimeInSecond();
    int today = GameHelper::GetDayNow();
    bool readFailed = false;
    timeInstall = store.GetInt(kTimeInstall, now, &readFailed);
    timeLastOpen = store.GetInt(kTimeLastOpen, now, &readFailed);
    dayLastOpen = store.GetInt(kDayLastOpen, today, &readFailed);
    daysPlayed = store.GetInt(kDaysPlayed, 0, &readFailed);
    // 64 bits: a stored day from far in the past must not wrap the difference around.
    if (int64_t(today) - int64_t(dayLastOpen) >= 1) GameHelper::CountOneMore(daysPlayed, kDaysPlayed);
    // The fields keep the previous start's time and day; the store gets this start's, all four in
    // one write so a start cut short leaves either the old counters or the new ones.
    if (readFailed)
        qz::Log::Error("ads start-up: the open-day counters could not be read; they are not written this "
                       "start, so the stored ones stay");
    else
        store.SetBatch({{kTimeInstall, qz::StoreValue::Int(timeInstall)},
                        {kTimeLastOpen, qz::StoreValue::Int(now)},
                        {kDayLastOpen, qz::StoreValue::Int(today)},
                        {kDaysPlayed, qz::StoreValue::Int(daysPlayed)}});

    co_await qz::WaitUntil(
        [] { return AdsManager::ins && AOAManager::ins && MaxManager::ins && FirebaseManager::ins; });
    store.SetInt(kFirstGame, 1);
    _isAdsSetupDone = true;
    FirebaseManager::ins->LogEvent(EventName::open_app);
}
