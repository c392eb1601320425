#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsSDK.h"
#include "ads/MaxManager.h"
#include "analytics/AppsflyerEventRegister.h"
#include "analytics/ReadyAnalytics.h"
#include "platform/runtime/Log.h"
#include "platform/services/AdUnitSettings.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/Services.h"
#include "support/GameHarness.h"

using Hook = AppsflyerEventRegister::Hook;

namespace {

// A screen: it hands its whole navigation to the facade and does nothing after the call.
struct Navigator : qz::Component {
    int runs = 0;
    bool ranInsideTheCall = false;
    void Navigate() {
        int before = runs;
        AdsManager::ins->ShowInterstitial(
            "", [this] { ++runs; }, false);
        ranInsideTheCall = runs == before + 1;
    }
};

// A mediation network with a chosen answer to the ready query.
struct ScriptedNetwork : qz::MediationSdk {
    bool ready = false;
    bool throwOnReady = false;
    std::vector<std::string> shown;
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void Initialize(std::function<void()>) override {}
    bool IsInitialized() const override { return true; }
    std::string CountryCode() const override { return "US"; }
    void SetInterstitialEvents(qz::MediationAdEvents) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override {
        if (throwOnReady) throw std::runtime_error("the network is gone");
        return ready;
    }
    void ShowInterstitial(const std::string& unit, const std::string&) override { shown.push_back(unit); }
};

struct AdsGame {
    GameHarness game;
    Navigator* screen = nullptr;
    explicit AdsGame(bool analyticsReady = true, bool offline = false) {
        game.options.offline = offline;
        game.Launch();
        if (analyticsReady)
            MarkAnalyticsReady(game);
        else
            AnswerDependencyCheck(game, qz::DependencyStatus::UnavailableOther);
        qz::GameObject& o = game.engine().CreateObject("TestScreen");
        game.engine().DontDestroyOnLoad(o);
        screen = &o.AddComponent<Navigator>();
        game.Frames(1);
    }
    std::vector<std::string> AdEvents() { return EventNames(game, "open_app"); }
    // Swaps the network for the rest of the game.
    void UseNetwork(qz::MediationSdk& network) {
        qz::Services::Set services = qz::Services::Current();
        services.mediation = &network;
        qz::Services::Use(services);
    }
    ~AdsGame() {
        qz::Services::Set services = qz::Services::Current();
        services.mediation = &game.app().mediation();
        qz::Services::Use(services);
    }
};

} // namespace

TEST(AdsManager,
     NoInterstitialEventWithinTheCappingAndAfterItTheRequestIsReportedAndTheContinuationRunsOnce) {
    for (bool offline : {false, true}) {
        AdsGame g(true, offline);
        for (double at : {1.0, 12.0, 24.5}) {
            g.game.Wait(at - g.game.engine().time.time);
            g.screen->Navigate();
            EXPECT_TRUE(g.screen->ranInsideTheCall) << "at " << at << " s";
        }
        EXPECT_EQ(g.screen->runs, 3);
        EXPECT_TRUE(g.AdEvents().empty());

        g.game.Wait(25.2 - g.game.engine().time.time);
        int64_t hooks = AppsflyerEventRegister::Calls(Hook::af_inters_call);
        g.screen->Navigate();
        EXPECT_TRUE(g.screen->ranInsideTheCall);
        EXPECT_EQ(g.AdEvents(), (std::vector<std::string>{"ads_inter_load_fail", "inter_attempt"}))
            << "offline " << offline;
        EXPECT_EQ(AppsflyerEventRegister::Calls(Hook::af_inters_call), hooks + 1);
        g.game.Wait(3);
        EXPECT_EQ(g.screen->runs, 4);
        EXPECT_FALSE(g.game.IsActive("panelBlockControl"));
    }
}

TEST(AdsManager, BeforeTheServiceIsReadyNothingIsSentAndTheContinuationStillRuns) {
    AdsGame g(false);
    g.game.Wait(26);
    g.screen->Navigate();
    EXPECT_TRUE(g.screen->ranInsideTheCall);
    EXPECT_TRUE(g.game.app().analytics().Events().empty());
}

TEST(AdsManager, TheCappingClockStandsStillWhileGameTimeDoes) {
    AdsGame g;
    g.game.Wait(20);
    float clock = AdsManager::ins->_timeWatchAdsLastest;
    EXPECT_NEAR(clock, 20.0f, 0.05f);
    g.game.engine().time.timeScale = 0;
    g.game.Frames(60 * 10);
    EXPECT_FLOAT_EQ(AdsManager::ins->_timeWatchAdsLastest, clock);
    g.screen->Navigate();
    EXPECT_TRUE(g.screen->ranInsideTheCall);
    g.game.engine().time.timeScale = 1;
    EXPECT_TRUE(g.AdEvents().empty());
}

TEST(AdsManager, AReadyInterstitialIsShownBehindTheBlockPanelAndTheContinuationWaitsForIt) {
    AdsGame g;
    ScriptedNetwork network;
    network.ready = true;
    g.UseNetwork(network);
    g.game.Wait(26);
    g.screen->Navigate();
    EXPECT_EQ(g.screen->runs, 0);
    EXPECT_EQ(network.shown, std::vector<std::string>{qz::Services::AdUnits().android.interstitial});
    EXPECT_TRUE(MaxManager::ins->showingVideoAds);
    EXPECT_TRUE(g.game.IsActive("panelBlockControl"));
    EXPECT_EQ(g.AdEvents(), std::vector<std::string>{"inter_attempt"});

    g.game.Wait(2.1);
    EXPECT_FALSE(g.game.IsActive("panelBlockControl")); // lifted at the latest after 2 s

    // What the dismissal of the ad runs: the pending continuation, then the unlock.
    AdsManager::ins->BlockControl();
    ASSERT_TRUE(MaxManager::ins->OnInter_Finish);
    MaxManager::ins->OnInter_Finish();
    EXPECT_EQ(g.screen->runs, 1);
    EXPECT_FALSE(g.game.IsActive("panelBlockControl"));
}

TEST(AdsManager, AnExceptionInsideTheWrapperIsLoggedAndTheContinuationRunsOnce) {
    AdsGame g;
    ScriptedNetwork network;
    network.throwOnReady = true;
    g.UseNetwork(network);
    g.game.Wait(26);
    g.screen->Navigate();
    EXPECT_TRUE(g.screen->ranInsideTheCall);
    EXPECT_TRUE(qz::Log::Contains(qz::LogKind::Warning, "Lỗi Inter: the network is gone"));
    g.game.Wait(1);
    EXPECT_EQ(g.screen->runs, 1);
    EXPECT_TRUE(g.AdEvents().empty());
}

TEST(AdsManager, TheFirstTimedUnlockLiftsThePanelAndCancelsTheLaterOne) {
    AdsGame g;
    AdsManager& ads = *AdsManager::ins;
    size_t lines = qz::Log::Lines().size();
    ads.UnlockControl(); // nothing blocked: harmless
    EXPECT_FALSE(g.game.IsActive("panelBlockControl"));
    EXPECT_EQ(qz::Log::Lines().size(), lines);

    ads.BlockControl();
    EXPECT_TRUE(g.game.IsActive("panelBlockControl"));
    g.game.Wait(1);
    ads.BlockControl();
    g.game.Wait(0.9);
    EXPECT_TRUE(g.game.IsActive("panelBlockControl"));
    g.game.Wait(0.2);
    EXPECT_FALSE(g.game.IsActive("panelBlockControl"));
    ads.panelBlockControl->SetActive(true); // were the second unlock still pending, it would lift this
    g.game.Wait(1.5);
    EXPECT_TRUE(g.game.IsActive("panelBlockControl"));
}

TEST(AdsManager, ABannerRequestStartsTheBannerClockFromZero) {
    AdsGame g;
    AdsManager& ads = *AdsManager::ins;
    g.game.Wait(2);
    EXPECT_FLOAT_EQ(ads.time_banner_interval, 0.0f); // no banner asked for yet
    ads.ShowBanner();
    g.game.Wait(3);
    EXPECT_NEAR(ads.time_banner_interval, 3.0f, 0.05f);
    ads.ShowBanner();
    EXPECT_FLOAT_EQ(ads.time_banner_interval, 0.0f);
    EXPECT_TRUE(ads._isShowBanner);
}
