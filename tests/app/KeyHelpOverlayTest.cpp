#include <gtest/gtest.h>

#include "app/KeyHelpOverlay.h"
#include "support/GameHarness.h"

TEST(KeyHelpOverlay, FollowsTheHelpKeyAndStaysOverEveryScene) {
    GameHarness game;
    game.Launch();
    qz::KeyboardTilt tilt;
    AddKeyHelpOverlay(game.engine(), tilt);
    game.Frames(1);
    EXPECT_FALSE(game.IsActive("keyHelpPanel"));
    EXPECT_TRUE(game.IsActive("keyHelpHint"));
    tilt.helpVisible = true;
    game.Frames(1);
    EXPECT_TRUE(game.IsActive("keyHelpPanel"));
    std::string text = game.Describe("keyHelpText")["text"].get<std::string>();
    for (const std::string& line : qz::KeyboardTilt::HelpLines())
        EXPECT_NE(text.find(line), std::string::npos) << line;
    game.Wait(7);
    ASSERT_EQ(game.Scene(), "Main");
    EXPECT_TRUE(game.IsActive("keyHelpPanel"));
    tilt.helpVisible = false;
    game.Frames(1);
    EXPECT_FALSE(game.IsActive("keyHelpPanel"));
}
