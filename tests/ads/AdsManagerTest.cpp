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
#include "support/FakeMediation.h"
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
    std::vector<std::string> AdEvents() { return EventNames(game, {"open_app", kBackgroundLoadFail}); }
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
    FakeMediation network;
    network.interstitialReady = true;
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
    FakeMediation network;
    network.throwOnInterstitialReady = true;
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

namespace {

// A screen offering an unlock: counts which continuation ran.
struct Unlocker : qz::Component {
    int granted = 0;
    int refused = 0;
    void Offer() {
        AdsManager::ins->ShowRewardedAd(
            "", [this] { ++granted; }, [this] { ++refused; });
    }
};

} // namespace

TEST(AdsManager, ARewardedOfferRunsExactlyOneContinuationOnceWhateverTheAdDoes) {
    struct Case {
        const char* what;
        bool ready;
        bool watched; // the reward event comes before the close
        bool displayFails;
        int granted, refused;
    };
    const Case cases[] = {
        {"none ready", false, false, false, 0, 1},
        {"closed early", true, false, false, 0, 1},
        {"watched to the end", true, true, false, 1, 0},
        {"fails to display", true, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        AdsGame g;
        FakeMediation network;
        network.rewardedReady = c.ready;
        MaxManager::ins->Setup();
        ASSERT_TRUE(network.onInitialized);
        network.onInitialized(); // the network is up: the wrapper sets its formats up
        qz::GameObject& o = g.game.engine().CreateObject("Offer");
        auto& offer = o.AddComponent<Unlocker>();
        g.game.Wait(3);
        offer.Offer();
        if (c.ready) {
            EXPECT_EQ(offer.granted + offer.refused, 0) << c.what << ": waits for the ad";
            EXPECT_TRUE(g.game.IsActive("panelBlockControl")) << c.what;
        }
        // Fire what the network would, twice over where a repeat must change nothing.
        if (c.ready) {
            FakeMediation::Fire(network.rewarded.displayed);
            if (c.watched) FakeMediation::Fire(network.rewarded.receivedReward);
            if (c.displayFails) {
                network.rewarded.displayFailed("unit", {-4205, "broken"}, {});
                network.rewarded.displayFailed("unit", {-4205, "broken"}, {});
            }
            FakeMediation::Fire(network.rewarded.hidden);
            FakeMediation::Fire(network.rewarded.hidden);
        }
        EXPECT_EQ(offer.granted, c.granted) << c.what;
        EXPECT_EQ(offer.refused, c.refused) << c.what;
        EXPECT_FALSE(g.game.IsActive("panelBlockControl")) << c.what;
        if (c.ready && !c.displayFails) {
            EXPECT_FLOAT_EQ(AdsManager::ins->_timeWatchAdsLastest, 0.0f) << c.what;
        }
    }
}

TEST(AdsManager, WithTheMarketingSwitchARewardedOfferGrantsAtOnceWithoutAnAdOrAnEvent) {
    AdsGame g;
    FakeMediation network;
    network.rewardedReady = true;
    AdsSDK::ins->isMkt = true;
    qz::GameObject& o = g.game.engine().CreateObject("Offer");
    auto& offer = o.AddComponent<Unlocker>();
    offer.Offer();
    EXPECT_EQ(offer.granted, 1);
    EXPECT_EQ(offer.refused, 0);
    EXPECT_TRUE(network.shown.empty());
    EXPECT_TRUE(g.AdEvents().empty());
}

TEST(AdsManager, AContinuationThatThrowsRunsOnceAndNeverMakesAnEarlierOneRunAgain) {
    AdsGame g;
    FakeMediation network;
    network.interstitialReady = true;
    MaxManager::ins->Setup();
    network.onInitialized();
    g.game.Wait(26);
    g.screen->Navigate(); // an ad is shown; its continuation waits
    FakeMediation::Fire(network.interstitial.hidden);
    ASSERT_EQ(g.screen->runs, 1);

    int throwing = 0;
    auto navigateAndThrow = [&] {
        AdsManager::ins->ShowInterstitial(
            "",
            [&] {
                ++throwing;
                throw std::runtime_error("the next screen is broken");
            },
            false);
    };
    navigateAndThrow(); // capped: runs inside the call
    EXPECT_EQ(throwing, 1);
    EXPECT_EQ(g.screen->runs, 1) << "the earlier continuation ran again";
    EXPECT_TRUE(qz::Log::Contains(qz::LogKind::Error, "the next screen is broken"));

    g.game.Wait(26);
    navigateAndThrow(); // shown: runs at the dismissal, once, even if the network tells it twice
    FakeMediation::Fire(network.interstitial.hidden);
    FakeMediation::Fire(network.interstitial.hidden);
    network.interstitial.displayFailed("unit", {-4205, "late"}, {});
    EXPECT_EQ(throwing, 2);
    EXPECT_EQ(g.screen->runs, 1);
    EXPECT_FALSE(g.game.IsActive("panelBlockControl"));
}
