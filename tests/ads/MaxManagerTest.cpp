/*
 * Drives the ads manager against a local mediation whose fills and delays are chosen by the test,
 * and checks retry times, the flow around full-screen ads and who receives the taps. Most tests
 * ask for an ad through the screen's Navigate or Offer and then read its counters, which tell
 * which callback ran and how often. Waits have to follow the rules of the ads: a load takes its
 * latency, an interstitial needs the capping interval to be over, and a shown ad can be closed
 * only after its lock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/AdsGame.h"
#include "ads/MaxManager.h"
#include "platform/input/Input.h"
#include "platform/services/LocalMediation.h"
#include "platform/services/TestAdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using Kind = qz::MediationCall::Kind;

namespace {

// Keeps the order of the call log, so the difference between two neighbours is the wait before a
// retry.
std::vector<double> CallTimes(NetworkGame& g, Kind kind) {
    std::vector<double> at;
    for (const qz::MediationCall& c : g.game.app().mediation().Calls())
        if (c.kind == kind) at.push_back(c.at);
    return at;
}

} // namespace

TEST(MaxManager, FailedLoadsAreRetriedAfterTwoFourEightSixteenAndSixteenSeconds) {
    NetworkGame g("latency=0");
    ASSERT_TRUE(g.WaitFor([&] { return !CallTimes(g, Kind::LoadInterstitial).empty(); }, 5));
    // The waits add up to 46 s; the extra half second lets the sixth request go out and fail.
    g.game.Wait(2 + 4 + 8 + 16 + 16 + 0.5);
    std::vector<double> loads = CallTimes(g, Kind::LoadInterstitial);
    ASSERT_GE(loads.size(), 6u) << ::testing::PrintToString(loads);
    // The wait doubles with each failure and stays at 16 s from the fourth on.
    const double expected[] = {2, 4, 8, 16, 16};
    for (size_t i = 0; i < 5; ++i) // each answer comes a couple of frames after its request
        EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.1) << "retry " << i + 1;
    // The attempt count is not capped as the wait is: the first load and five retries have failed,
    // which makes 6.
    EXPECT_EQ(MaxManager::ins->interstitialRetryAttempt, 6);
}

TEST(MaxManager, AnInterstitialCoversTheGameUntilClosedAndTheNavigationHappensOnceAfterIt) {
    struct Case {
        const char* fill;
        std::vector<std::string> events;
    };
    // Both fills load an ad, so IsLoadedInterstitial holds for both; they part only when the ad is
    // to be shown.
    const Case cases[] = {
        {"fill", {"inter_attempt", "af_inters", "ad_impression"}},
        {"display-fail", {"inter_attempt", "ads_inter_display_fail"}},
    };
    for (const Case& c : cases) {
        NetworkGame g(std::string("latency=0.2,interstitial=") + c.fill);
        // Longer than the 25 s capping interval, so that the next navigation asks for an ad.
        g.game.Wait(26);
        ASSERT_TRUE(MaxManager::ins->IsLoadedInterstitial()) << c.fill;
        g.screen->Navigate();
        EXPECT_EQ(g.screen->navigations, 0) << c.fill << ": waits for the ad";
        bool shows = std::string(c.fill) == "fill";
        // With display-fail these three frames are all the time the failure has to run the
        // navigation, as the checks after the if follow at once.
        g.game.Frames(3);
        EXPECT_EQ(g.AdOnScreen(), shows) << c.fill;
        if (shows) {
            g.game.Wait(2.5);
            EXPECT_FALSE(qz::FindClickable(g.game.engine(), "adClose"))
                << "closable only after a few seconds";
            EXPECT_EQ(g.screen->navigations, 0);
            // 2.5 s have passed already, so this ends about 0.1 s after the lock.
            g.game.Wait(qz::TestAdScreen::kInterstitialLock - 2.4);
            g.game.Tap("adClose");
            g.game.Frames(3);
        }
        EXPECT_FALSE(g.AdOnScreen()) << c.fill;
        EXPECT_EQ(g.screen->navigations, 1) << c.fill;
        EXPECT_FALSE(g.game.IsActive("panelBlockControl")) << c.fill;
        // A failed display resets the clock as well. The second Navigate comes about 5 s later,
        // inside the 25 s interval, and so goes through without an ad.
        EXPECT_LT(AdsManager::ins->_timeWatchAdsLastest, 0.2f)
            << c.fill << ": the capping clock starts again";
        EXPECT_EQ(g.Events(), c.events) << c.fill;
        g.game.Wait(5);
        EXPECT_EQ(g.screen->navigations, 1) << c.fill << ": and never again";
        g.screen->Navigate(); // within the capping interval: at once, no ad
        EXPECT_EQ(g.screen->navigations, 2) << c.fill;
    }
}

TEST(MaxManager, ARewardedAdPaysOnlyWhenWatchedToItsEndAndClosingItEarlyRunsTheFailPathOnly) {
    struct Case {
        const char* what;
        double watch; // s before the close
        int granted, refused;
        std::vector<std::string> events;
    };
    // The 4 s must lie after the ad becomes closable and before kRewardedLength; keep that when
    // either length changes.
    const Case cases[] = {
        {"closed early", 4, 0, 1, {"reward_click", "af_reward", "ad_impression"}},
        {"watched to the end",
         qz::TestAdScreen::kRewardedLength + 0.5,
         1,
         0,
         {"reward_click", "af_reward", "ad_impression", "reward_complete"}},
    };
    for (const Case& c : cases) {
        NetworkGame g("latency=0.2,rewarded=fill");
        // Only the load with its 0.2 s latency has to finish; the long capping wait of the
        // interstitial test is not needed here.
        g.game.Wait(1.5);
        ASSERT_TRUE(MaxManager::ins->isRewardedAvailable()) << c.what;
        g.screen->Offer();
        g.game.Frames(3);
        EXPECT_TRUE(g.AdOnScreen()) << c.what;
        g.game.Wait(c.watch);
        EXPECT_EQ(g.screen->granted + g.screen->refused, 0) << c.what << ": nothing before the close";
        g.game.Tap("adClose");
        g.game.Wait(1);
        EXPECT_EQ(g.screen->granted, c.granted) << c.what;
        EXPECT_EQ(g.screen->refused, c.refused) << c.what;
        // One second has passed since the close, hence a limit just above 1.
        EXPECT_LT(AdsManager::ins->_timeWatchAdsLastest, 1.1f)
            << c.what << ": the capping clock went back to 0";
        EXPECT_EQ(g.Events(), c.events) << c.what;
        g.game.Wait(3);
        // The sum is 1 when exactly one of the two callbacks ran, and ran once.
        EXPECT_EQ(g.screen->granted + g.screen->refused, 1) << c.what;
    }
}

// With no-fill there is nothing to show, and with display-fail a loaded ad does not open. Both
// must end in a single refusal, and the wait of 1 s leaves time for a second one to turn up.
TEST(MaxManager, WithoutARewardedAdTheOfferFailsAtOnceAndWithADisplayFailureOnce) {
    for (const char* fill : {"no-fill", "display-fail"}) {
        NetworkGame g(std::string("latency=0.2,rewarded=") + fill);
        g.game.Wait(1.5);
        g.screen->Offer();
        g.game.Wait(1);
        EXPECT_EQ(g.screen->refused, 1) << fill;
        EXPECT_EQ(g.screen->granted, 0) << fill;
        EXPECT_FALSE(g.AdOnScreen()) << fill;
        EXPECT_FALSE(g.game.IsActive("panelBlockControl")) << fill;
    }
}

TEST(MaxManager, AFullScreenAdTakesEveryTapAndTheHeldFingerWhileItIsUp) {
    GameHarness game;
    game.BootToMenu();
    game.app().adSettings().interstitial = qz::AdFill::Fill;
    game.Wait(26); // a retry of the start-up's load fills meanwhile, and the capping has passed
    ASSERT_TRUE(MaxManager::ins->IsLoadedInterstitial());
    game.Tap("Btn_ChatMode");
    game.Frames(3);
    ASSERT_TRUE(game.IsActive("testAd"));
    // Set while the ad is up and checked again after the close, when it must be false.
    EXPECT_TRUE(qz::Input::Get().captured);

    // A real finger on the video-call tile, under the ad.
    qz::GameObject* tile = game.Find("Btn_VideoMode");
    ASSERT_TRUE(tile);
    auto corners = tile->GetComponent<qz::RectTransform>()->CanvasCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre.
    glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // The pointer's y runs against the canvas's, so it is mirrored in the height of 1920: a centre
    // at 1500 becomes 420.
    qz::Input::Get().pointer.position = {centre.x, 1920.0f - centre.y};
    // Goes through the pointer instead of Tap, which presses a button by its name. Two frames down
    // and two up let the game see both the press and the release.
    game.app().SetPointerHeld(true);
    game.Frames(2);
    game.app().SetPointerHeld(false);
    game.Frames(2);
    EXPECT_FALSE(game.IsActive("videoMode")) << "the tap went through the ad";
    EXPECT_FALSE(game.IsActive("chatMode")) << "the navigation waits for the ad";

    game.Wait(qz::TestAdScreen::kInterstitialLock);
    game.Tap("adClose");
    game.Frames(4);
    EXPECT_FALSE(qz::Input::Get().captured);
    // The first tap's navigation runs now, and the tap made under the ad is not made up for.
    EXPECT_TRUE(game.IsActive("chatMode"));
    EXPECT_FALSE(game.IsActive("videoMode"));
}
