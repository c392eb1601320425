#pragma once
// A mediation network a test scripts by hand: it answers the ready queries as told, records the
// show and load calls, keeps the handlers the game set so the test can fire any event, and can
// throw from the ready query. While it lives it stands in for the run's network.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/MediationSdk.h"
#include "platform/services/Services.h"

struct FakeMediation : qz::MediationSdk {
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool throwOnInterstitialReady = false; // the interstitial ready query throws
    std::vector<std::string> shown;        // ad units of show calls, any format
    std::vector<std::string> loads;        // "interstitial", "rewarded", "banner" per load call
    qz::MediationAdEvents interstitial, rewarded, banner, mrec;
    std::function<void()> onInitialized;

    FakeMediation() : previous_(qz::Services::Current()) {
        qz::Services::Set s = previous_;
        s.mediation = this;
        qz::Services::Use(s);
    }
    ~FakeMediation() override { qz::Services::Use(previous_); }
    FakeMediation(const FakeMediation&) = delete;
    FakeMediation& operator=(const FakeMediation&) = delete;

    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    // Kept for the test to run when it wants the network up.
    void Initialize(std::function<void()> done) override { onInitialized = std::move(done); }
    bool IsInitialized() const override { return true; }
    std::string CountryCode() const override { return "US"; }
    void SetInterstitialEvents(qz::MediationAdEvents e) override { interstitial = std::move(e); }
    void LoadInterstitial(const std::string&) override { loads.push_back("interstitial"); }
    bool IsInterstitialReady(const std::string&) const override {
        if (throwOnInterstitialReady) throw std::runtime_error("the network is gone");
        return interstitialReady;
    }
    void ShowInterstitial(const std::string& unit, const std::string&) override { shown.push_back(unit); }
    void SetRewardedEvents(qz::MediationAdEvents e) override { rewarded = std::move(e); }
    void LoadRewardedAd(const std::string&) override { loads.push_back("rewarded"); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& unit, const std::string&) override { shown.push_back(unit); }
    void SetBannerEvents(qz::MediationAdEvents e) override { banner = std::move(e); }
    void CreateBanner(const std::string&, qz::MediationAdPosition) override {}
    void LoadBanner(const std::string&) override { loads.push_back("banner"); }
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void SetBannerBackgroundColor(const std::string&, glm::vec4) override {}
    void UpdateBannerPosition(const std::string&, qz::MediationAdPosition) override {}
    void SetMRecEvents(qz::MediationAdEvents e) override { mrec = std::move(e); }
    void CreateMRec(const std::string&, qz::MediationAdPosition) override {}
    void ShowMRec(const std::string&) override {}
    void HideMRec(const std::string&) override {}

    // Fires an event of a format the way the network would (no-op when the game set no handler).
    static void Fire(const std::function<void(const std::string&, const qz::MediationAdInfo&)>& event,
                     double revenue = 0) {
        if (event) event("unit", {"unit", "Fake Network", "", revenue});
    }

private:
    qz::Services::Set previous_;
};
