#include "ads/MaxManager.h"

#include <exception>

#include "ads/AdsManager.h"
#include "ads/AdsSDK.h"
#include "analytics/AppsflyerEventRegister.h"
#include "analytics/FirebaseManager.h"
#include "platform/runtime/Log.h"
#include "platform/services/AdUnitSettings.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/Services.h"

void MaxManager::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsInstance()) engine().DontDestroyOnLoad(gameObject());
}

const std::string& MaxManager::InterstitialAdUnitId() const {
    const qz::AdUnitSettings& units = qz::Services::AdUnits();
    bool ios = AdsManager::ins && AdsManager::ins->isIOS;
    return ios ? units.ios.interstitial : units.android.interstitial;
}

bool MaxManager::IsLoadedInterstitial() const {
    return qz::Services::Mediation().IsInterstitialReady(InterstitialAdUnitId());
}

void MaxManager::ShowInterstitial(const std::string&, std::function<void()> OnFinish) {
    AdsManager* ads = AdsManager::ins.get();
    AdsSDK* settings = AdsSDK::ins.get();
    if (!ads || !settings) {
        qz::Log::Warning("Lỗi Inter: the ads managers are missing; the continuation runs without an ad");
        if (OnFinish) OnFinish();
        return;
    }
    bool ready = false;
    try {
        qz::Log::Info("inter: capping clock {:.2f} s, capping {} s", ads->_timeWatchAdsLastest,
                      settings->timeAdsCapping);
        if (ads->_timeWatchAdsLastest < settings->timeAdsCapping) {
            if (OnFinish) OnFinish();
            return;
        }
        OnInter_Finish = OnFinish;
        ready = IsLoadedInterstitial();
        if (ready) {
            ads->BlockControl();
            qz::Services::Mediation().ShowInterstitial(InterstitialAdUnitId(), "");
            showingVideoAds = true;
        } else if (FirebaseManager::ins) {
            FirebaseManager::ins->ads_inter_load_fail();
        }
        if (FirebaseManager::ins) FirebaseManager::ins->ads_inter_click();
        AppsflyerEventRegister::af_inters_call();
    } catch (const std::exception& e) {
        qz::Log::Warning("Lỗi Inter: {}", e.what());
        if (OnFinish && OnInter_Finish) OnInter_Finish();
        return;
    }
    if (!ready && OnFinish) OnFinish();
}
