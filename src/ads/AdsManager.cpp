#include "ads/AdsManager.h"

#include "ads/AdsSDK.h"
#include "ads/MaxManager.h"
#include "core/Timer.h"
#include "platform/runtime/Log.h"

void AdsManager::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsInstance()) engine().DontDestroyOnLoad(gameObject());
}

void AdsManager::OnFrame() {
    float dt = engine().time.deltaTime;
    _timeWatchAdsLastest += dt;
    if (_isShowBanner) time_banner_interval += dt;
}

void AdsManager::ShowInterstitial(const std::string& placement, std::function<void()> OnFinish, bool) {
    auto finish = [self = SelfRef<AdsManager>(), OnFinish = std::move(OnFinish)] {
        if (OnFinish) OnFinish();
        if (self) self->UnlockControl();
    };
    if (!MaxManager::ins) {
        qz::Log::Warning("ads: no mediation wrapper; the interstitial's continuation runs at once");
        finish();
        return;
    }
    MaxManager::ins->ShowInterstitial(placement, std::move(finish));
}

void AdsManager::ShowBanner() {
    _isShowBanner = true;
    time_banner_interval = 0;
    bool collapsible = !AdsSDK::ins || AdsSDK::ins->collapsible_banner_enabled;
    qz::Log::Info("ads: banner requested from the {} network; no banner network wrapper yet, nothing shown",
                  collapsible ? "secondary (collapsible)" : "mediation");
}

void AdsManager::BlockControl() {
    BlockControlAOA(2);
}

void AdsManager::BlockControlAOA(float time) {
    if (panelBlockControl) panelBlockControl->SetActive(true);
    Timer::Schedule(*this, time, [this] { UnlockControl(); });
}

void AdsManager::UnlockControl() {
    StopAllRoutines();
    if (panelBlockControl) panelBlockControl->SetActive(false);
}
