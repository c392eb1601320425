// The same scripted drink with toppings, played by two separate processes of the game, ends on the
// same world: nothing of one run (addresses, timing, the machine's clock) leaks into what it does.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/storage/Json.h"
#include "support/GameHarness.h"
#include "support/RunGame.h"

TEST(CrossProcessDeterminism, TwoProcessesPlayingOneDrinkWithToppingsDumpTheSameWorld) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::string drink = R"js({"steps": [{"wait": 7}, {"tap": "Btn_OpenPlayMode"}, {"wait": 0.5},
        {"tap": "Btn_Drink"}, {"wait": 1}, {"tap": "Btn_InstantiateTopping(0)"}, {"tap": "Btn_InstantiateTopping(12)"},
        {"tap": "Btn_InstantiateTopping(23)"}, {"tap": "Btn_InstantiateTopping(43)"}, {"wait": 10},
        {"accel": [0.7, -0.7, 0]}, {"wait": 3}, {"accel": [-0.5, -0.8, 0.3]}, {"wait": 2},
        {"tap": "Btn_InstantiateTopping(6)"}, {"accel": [0, 1, 0]}, {"wait": 4}]})js";
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        // The same folder path each time, so the log lines that name it match too.
        std::filesystem::remove_all(data);
        GameRun r;
        dumps[run] = PlayScript(data, drink, dir.path(), &r);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    }
    std::optional<qz::ordered_json> first = qz::ParseJson(dumps[0], nullptr);
    ASSERT_TRUE(first);
    ASSERT_EQ((*first)["scene"], "Game");
    int balls = 0;
    for (const auto& o : (*first)["objects"])
        balls += o["path"].get<std::string>().find("toppingParrent/") != std::string::npos;
    EXPECT_GE(balls, 5) << "the toppings are not in the cup";
    EXPECT_EQ(dumps[0], dumps[1]);
}
