/*
 * Launches the game on a set clock and checks what the ads object leaves in the store at start-up,
 * when the open_app event goes out, and which ad values apply before remote ones arrive. The
 * harness keeps the store and the sent events across Relaunch, so a second start meets the first
 * one's counters. AdsSDK::ins is read anew after each start, because its fields belong to the run
 * that is going on.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsSDK.h"
#include "ads/KeyData.h"
#include "analytics/ReadyAnalytics.h"
#include "platform/runtime/WallClock.h"
#include "support/GameHarness.h"

namespace {

int SecondsOf(const char* clock) {
    return int(*qz::WallClock::Parse(clock));
}
// Integer division, so the number changes at midnight: 23:59:59 on the 22nd and 00:00:00 on the
// 23rd are neighbouring days.
int DayOf(const char* clock) {
    return SecondsOf(clock) / 86400;
}

// Launch gets no clock in these tests, so this has to equal the harness's own starting time.
constexpr const char* kFirstStart = "2026-12-22T10:00:00";

} // namespace

TEST(AdsSDK, TheFirstStartStoresTheInstallAndOpenCounters) {
    GameHarness game;
    game.Launch();
    game.Frames(3);
    // The clock runs on during the three frames, so the stored second may be one past the start.
    EXPECT_NEAR(game.StoreInt("timeInstall"), SecondsOf(kFirstStart), 1);
    EXPECT_NEAR(game.StoreInt("timeLastOpen"), SecondsOf(kFirstStart), 1);
    EXPECT_EQ(game.StoreInt("dayLastOpen"), DayOf(kFirstStart));
    EXPECT_EQ(game.StoreInt("daysPlayed"), 0);
    EXPECT_EQ(game.StoreInt("FirstGame"), 1);
    EXPECT_TRUE(AdsSDK::ins->_isAdsSetupDone);
}

TEST(AdsSDK, ALaterStartCountsALaterDayOnceAndKeepsTheInstallTime) {
    struct Case {
        const char* secondStart;
        int daysPlayed;
    };
    const Case cases[] = {
        {"2026-12-22T23:59:59", 0}, // the same day
        {"2026-12-23T00:00:00", 1}, // the next day
        {"2027-03-01T08:00:00", 1}, // many days later: still one more
        {"2026-12-20T10:00:00", 0}, // the clock set back
    };
    for (const Case& c : cases) {
        // A new harness for each case, or the days counted in one would add to the next.
        GameHarness game;
        game.Launch();
        game.Frames(3);
        game.Relaunch(c.secondStart);
        game.Frames(3);
        EXPECT_EQ(game.StoreInt("daysPlayed"), c.daysPlayed) << c.secondStart;
        // The stored day follows the clock backwards too: after the start on the 20th it is two
        // less than before, while daysPlayed stays 0.
        EXPECT_EQ(game.StoreInt("dayLastOpen"), DayOf(c.secondStart)) << c.secondStart;
        EXPECT_NEAR(game.StoreInt("timeLastOpen"), SecondsOf(c.secondStart), 1) << c.secondStart;
        EXPECT_NEAR(game.StoreInt("timeInstall"), SecondsOf(kFirstStart), 1) << c.secondStart;
        // The record's fields keep the previous start's values.
        EXPECT_EQ(AdsSDK::ins->dayLastOpen, DayOf(kFirstStart)) << c.secondStart;
        EXPECT_NEAR(AdsSDK::ins->timeLastOpen, SecondsOf(kFirstStart), 1) << c.secondStart;
        EXPECT_EQ(AdsSDK::ins->daysPlayed, c.daysPlayed) << c.secondStart;
    }
}

TEST(AdsSDK, OpenAppIsSentOncePerRunWhenTheServiceIsReady) {
    GameHarness game;
    game.Launch();
    MarkAnalyticsReady(game);
    game.Wait(8);
    EXPECT_EQ(EventNames(game, {kBackgroundLoadFail}), std::vector<std::string>{"open_app"});

    game.Relaunch();
    AnswerDependencyCheck(game, qz::DependencyStatus::UnavailableMissing);
    game.Wait(2); // not ready in this run: dropped, not queued
    EXPECT_EQ(EventNames(game, {kBackgroundLoadFail}), std::vector<std::string>{"open_app"});
    // Opening the gate late must not bring back the event that was dropped while the flag was
    // false.
    FirebaseManager::ins->fireBaseReady = true;
    game.Wait(2);
    EXPECT_EQ(EventNames(game, {kBackgroundLoadFail}), std::vector<std::string>{"open_app"});

    game.Relaunch();
    MarkAnalyticsReady(game);
    game.Wait(2);
    // One entry from the first run and one from the third; the second run added none.
    EXPECT_EQ(EventNames(game, {kBackgroundLoadFail}), (std::vector<std::string>{"open_app", "open_app"}));
}

TEST(AdsSDK, UntilTheRemoteSettingsArriveTheAdsUseTheBuiltInValues) {
    GameHarness game;
    game.Launch();
    game.Frames(1);
    const AdsSDK& s = *AdsSDK::ins;
    EXPECT_FLOAT_EQ(s.timeAdsCapping, 25.0f);
    EXPECT_TRUE(s.AdsResume);
    EXPECT_TRUE(s.AOA_IsShow);
    EXPECT_TRUE(s.collapsible_banner_enabled);
    EXPECT_TRUE(s.collapsible_banner_fallback_enabled);
    EXPECT_EQ(s.collapsible_banner_interval, 120);
    EXPECT_FALSE(s.isMkt);
    EXPECT_STREQ(KeyData::TIME_INTER_CAPPING, "TIME_INTER_CAPPING");
    EXPECT_STREQ(KeyData::BANNER_ENABLE, "collapsible_banner_enabled");
}
