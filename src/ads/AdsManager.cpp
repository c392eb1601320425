/*
 * Routes the screens' ad requests to the two network wrappers and keeps the clocks and the
 * touch-blocking panel they share. Interstitial and rewarded requests get their callbacks wrapped,
 * then go to MaxManager, which decides whether an ad appears and may run a callback before the
 * call returns. Banner requests pass through RequestBanner, which picks the network; a failed
 * mediation load comes back through ScheduleBannerRetry. MaxManager also works on this object
 * directly: it resets the capping clock and the banner failure count, and raises or lifts the
 * panel.
 */
#include "ads/AdsManager.h"

#include "ads/AdmobManager.h"
#include "ads/AdsSDK.h"
#include "ads/MaxManager.h"

#include "core/Timer.h"
#include "platform/runtime/Log.h"
#include <exception>

void AdsManager::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsInstance()) engine().DontDestroyOnLoad(gameObject());
}

void AdsManager::OnFrame() {
    float dt = engine().time.deltaTime;
    _timeWatchAdsLastest += dt;
    if (_isShowBanner) time_banner_interval += dt;
}

namespace {

// The continuation, then the unlock. A continuation that throws is logged and the input is still
// unlocked: the throw must not reach the ad network's event, where it would look like a failure
// of the ad.
std::function<void()> Wrap(qz::Ref<AdsManager> self, std::function<void()> action, const char* what) {
    return [self, action = std::move(action), what] {
        try {
            if (action) action();
        } catch (const std::exception& e) {
            qz::Log::Error("ads: the {} continuation failed: {}", what, e.what());
        }
        if (self) self->UnlockControl();
    };
}

} // namespace

void AdsManager::ShowInterstitial(const std::string& placement, std::function<void()> OnFinish, bool) {
    // Wrapped before the check below, so the input is unlocked on both paths.
    auto finish = Wrap(SelfRef<AdsManager>(), std::move(OnFinish), "interstitial");
    if (!MaxManager::ins) {
        qz::Log::Warning("ads: no mediation wrapper; the interstitial's continuation runs at once");
        finish();
        return;
    }
    MaxManager::ins->ShowInterstitial(placement, std::move(finish));
}

void AdsManager::ShowRewardedAd(const std::string& nameEvent, std::function<void()> OnFinish,
                                std::function<void()> OnFail) {
    auto self = SelfRef<AdsManager>();
    if (AdsSDK::ins && AdsSDK::ins->isMkt) {
        if (OnFinish) OnFinish();
        return;
    }
    auto finish = Wrap(self, std::move(OnFinish), "reward");
    auto fail = Wrap(self, std::move(OnFail), "no-reward");
    if (!MaxManager::ins) {
        qz::Log::Warning("ads: no mediation wrapper; no rewarded ad");
        fail();
        return;
    }
    MaxManager::ins->ShowRewardedAd(nameEvent, std::move(finish), std::move(fail));
}

void AdsManager::ShowBanner() {
    _isShowBanner = true;
    time_banner_interval = 0;
    bannerRetryAttempt = 0;
    // A retry left waiting from an earlier request would ask for a second banner after this one.
    CancelInvoke("BannerRetry");
    // Without a settings record the secondary network is asked, as with the record's default.
    bool collapsible = !AdsSDK::ins || AdsSDK::ins->collapsible_banner_enabled;
    RequestBanner(collapsible);
}

void AdsManager::HideBanner() {
    if (AdmobManager::ins) AdmobManager::ins->ShowBanner();
}

void AdsManager::RequestBanner(bool secondary) {
    if (secondary) {
        if (AdmobManager::ins)
            AdmobManager::ins->LoadBannerAd();
        else
            qz::Log::Warning("ads: no secondary network wrapper; no banner");
        return;
    }
    if (MaxManager::ins)
        MaxManager::ins->InitializeBannerAds();
    else
        qz::Log::Warning("ads: no mediation wrapper; no banner");
}

void AdsManager::ScheduleBannerRetry(float delay, bool secondary) {
    // Retries share one name, so at most one waits and the latest delay counts.
    CancelInvoke("BannerRetry");
    Invoke("BannerRetry", delay, [this, secondary] { RequestBanner(secondary); });
}

void AdsManager::BlockControl() {
    BlockControlAOA(2);
}

void AdsManager::BlockControlAOA(float time) {
    if (panelBlockControl) panelBlockControl->SetActive(true);
    // Fallback for when no ad event lifts the panel sooner.
    Timer::Schedule(*this, time, [this] { UnlockControl(); });
}

void AdsManager::UnlockControl() {
    // Drops the old unlock timer too. Block at 0 s, unlock at 1 s, block again at 1.5 s: the first
    // timer would otherwise lift the new panel at 2 s instead of 3.5 s.
    StopAllRoutines();
    if (panelBlockControl) panelBlockControl->SetActive(false);
}
