#pragma once
// Wraps the mediation ad network: decides whether an interstitial request shows an ad (capping)
// and reports the request to analytics. Set-up, loading with back-off, rewarded ads, banners and
// the network's ad events join here with the wrapper's next step.

#include <functional>
#include <string>

#include "core/SingletonComponent.h"

class MaxManager : public SingletonComponent<MaxManager> {
public:
    // The singleton's creation; the instance survives scene changes.
    void OnCreate() override;

    // Runs `OnFinish` at once while the capping clock is below the capping interval. Otherwise
    // keeps it as the pending finish callback, shows a ready interstitial (input blocked; the
    // callback runs when the ad is over) or, with none ready, reports the load failure and runs
    // it at once; both report the attempt. `placement` is not used.
    void ShowInterstitial(const std::string& placement, std::function<void()> OnFinish);
    // The network has an interstitial ready for this platform's interstitial unit.
    bool IsLoadedInterstitial() const;

    std::function<void()>
        OnInter_Finish;           // pending finish callback of the last interstitial request past capping
    bool showingVideoAds = false; // set when a show starts

private:
    // The interstitial unit of this platform (iOS when AdsManager::isIOS).
    const std::string& InterstitialAdUnitId() const;
};
