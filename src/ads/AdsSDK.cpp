#include "ads/AdsSDK.h"

#include "ads/AOAManager.h"
#include "ads/AdsManager.h"
#include "ads/MaxManager.h"
#include "analytics/EventName.h"
#include "analytics/FirebaseManager.h"
#include "core/GameHelper.h"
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
    timeInstall = store.GetInt(kTimeInstall, now);
    timeLastOpen = store.GetInt(kTimeLastOpen, now);
    dayLastOpen = store.GetInt(kDayLastOpen, today);
    daysPlayed = store.GetInt(kDaysPlayed, 0);
    if (today - dayLastOpen >= 1) daysPlayed++;
    // The fields keep the previous start's time and day; the store gets this start's.
    store.SetInt(kTimeInstall, timeInstall);
    store.SetInt(kTimeLastOpen, now);
    store.SetInt(kDayLastOpen, today);
    store.SetInt(kDaysPlayed, daysPlayed);

    co_await qz::WaitUntil(
        [] { return AdsManager::ins && AOAManager::ins && MaxManager::ins && FirebaseManager::ins; });
    store.SetInt(kFirstGame, 1);
    _isAdsSetupDone = true;
    FirebaseManager::ins->LogEvent(EventName::open_app);
}
