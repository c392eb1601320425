#include <gtest/gtest.h>

#include "core/GameHelper.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "support/GameHarness.h"

namespace {

int DayOf(const char* clock) {
    return int(*qz::WallClock::Parse(clock) / 86400);
}

} // namespace

TEST(Boot, FirstLaunchReachesTheMenuAndStoresAFreshRecord) {
    GameHarness game;
    game.Launch();
    game.Wait(6.1);
    EXPECT_EQ(game.Scene(), "Loading");
    game.Wait(0.3);
    EXPECT_EQ(game.Scene(), "Main"); // loads 6.2 s after start when no app-open ad shows

    qz::ordered_json record = game.Record();
    ASSERT_TRUE(record.is_object());
    int today = DayOf("2026-12-22T10:00:00");
    EXPECT_EQ(record["isNew"], false);
    EXPECT_EQ(record["timeInstallforFirebase"], today);
    EXPECT_EQ(record["timeLastOpen"], today);
    EXPECT_EQ(record["daysPlayed"], 1);
    EXPECT_EQ(record.begin().key(), "isNew");
    EXPECT_EQ((--record.end()).key(), "listLockBG");
    EXPECT_EQ(record["listLockTopping"], qz::ordered_json({5,  13, 4,  7,  9,  11, 15, 18, 21, 22, 24,
                                                           27, 28, 29, 33, 38, 40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(record["listLockBG"], qz::ordered_json({0, 2, 4, 6}));
    EXPECT_EQ(record["ticket"], 2);
    EXPECT_EQ(record["starRate"], -1);
    EXPECT_EQ(record["diys"], qz::ordered_json::array());
    EXPECT_EQ(game.StoreInt("vesion_code_36"), 1);
    EXPECT_EQ(game.StoreString("PLAYER_DATA").find('\n'), std::string::npos); // one compact line
}

TEST(Boot, DaysPlayedCountsLaterDaysOnly) {
    struct Case {
        const char* secondClock;
        int daysPlayed;
        const char* timeLastOpen;
    };
    const Case cases[] = {
        {"2026-12-22T23:59:50", 1, "2026-12-22T23:59:50"}, // the same day, the boot ends before midnight
        {"2026-12-23T00:00:00", 2, "2026-12-23T00:00:00"}, // the next day
        {"2027-03-01T08:00:00", 2, "2027-03-01T08:00:00"}, // many days later: still one more
        {"2026-12-20T10:00:00", 1, "2026-12-20T10:00:00"}, // the clock set back
    };
    for (const Case& c : cases) {
        GameHarness game;
        game.BootToMenu();
        game.Relaunch(c.secondClock);
        game.Wait(7);
        ASSERT_EQ(game.Scene(), "Main") << c.secondClock;
        qz::ordered_json record = game.Record();
        EXPECT_EQ(record["daysPlayed"], c.daysPlayed) << c.secondClock;
        EXPECT_EQ(record["timeLastOpen"], DayOf(c.timeLastOpen)) << c.secondClock;
        EXPECT_EQ(record["timeInstallforFirebase"], DayOf("2026-12-22T10:00:00")) << c.secondClock;
    }
}

TEST(Boot, CaptionCyclesEveryThreeTenthsOfASecond) {
    GameHarness game;
    game.Launch();
    game.Frames(1);
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        seen.push_back(game.Describe("text")["text"].get<std::string>());
        game.Wait(0.3);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LOADING.", "LOADING..", "LOADING..", "LOADING.", "LOADING..",
                                              "LOADING..", "LOADING."}));
}

TEST(Boot, BarFillsInTimedSteps) {
    GameHarness game;
    game.Launch();
    game.Frames(1);
    EXPECT_NEAR(game.Describe("imgProgress")["fill"].get<double>(), 0.0, 0.01);
    game.Wait(1.0);
    EXPECT_NEAR(game.Describe("imgProgress")["fill"].get<double>(), 0.175, 0.01); // linear
    game.Wait(1.0);
    EXPECT_NEAR(game.Describe("imgProgress")["fill"].get<double>(), 0.35, 0.01);
    game.Wait(4.0);
    EXPECT_NEAR(game.Describe("imgProgress")["fill"].get<double>(), 0.85, 0.01);
}

TEST(Boot, NoConnectionNoticeFollowsTheNetworkInEveryScene) {
    GameHarness::Options o;
    o.offline = true;
    GameHarness game(o);
    game.Launch();
    game.Frames(2); // the first physics step runs in the second frame of 1/60 s
    EXPECT_TRUE(game.IsActive("checkInternet"));
    game.Wait(7);
    ASSERT_EQ(game.Scene(), "Main");
    EXPECT_TRUE(game.IsActive("checkInternet"));
    game.Run(R"([{"network": true}])");
    int64_t step = game.engine().time.physicsStepCount;
    while (game.engine().time.physicsStepCount == step)
        game.Frames(1);
    EXPECT_FALSE(game.IsActive("checkInternet"));
    game.Run(R"([{"network": false}, {"frames": 2}])");
    EXPECT_TRUE(game.IsActive("checkInternet"));
}

TEST(Boot, BannerShowsHalfASecondAfterTheMenuStartsLoading) {
    GameHarness game;
    game.Launch();
    game.Frames(1);
    EXPECT_FALSE(game.IsActive("banner"));
    game.Wait(6.5);
    EXPECT_FALSE(game.IsActive("banner"));
    game.Wait(0.3);
    EXPECT_TRUE(game.IsActive("banner"));
}
