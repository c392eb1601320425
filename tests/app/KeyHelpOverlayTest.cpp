/*
 * Checks that the key help panel follows the helpVisible flag, lists the entries of
 * KeyboardTilt::Help and survives the change to the Main scene. The test sets the flag itself
 * instead of pressing a key, and runs a frame after each change so that the overlay can pick it
 * up.
 */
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
    EXPECT_EQ(game.Describe("keyHelpPanel/title")["text"], "Tilt keys");
    const std::vector<qz::KeyboardTilt::HelpEntry>& help = qz::KeyboardTilt::Help();
    for (size_t i = 0; i < help.size(); ++i) {
        const std::string row = "keyHelpPanel/row[" + std::to_string(i) + "]";
        EXPECT_EQ(game.Describe(row + "/what")["text"], help[i].what);
        // The one extra child is the description, so an entry with two keys needs three children.
        EXPECT_EQ(game.Find(row)->children().size(), help[i].keys.size() + 1) << "a key cap per key";
        EXPECT_EQ(game.Describe(row + "/key/label")["text"], help[i].keys.front());
    }
    game.Wait(7);
    ASSERT_EQ(game.Scene(), "Main");
    EXPECT_TRUE(game.IsActive("keyHelpPanel"));
    tilt.helpVisible = false;
    game.Frames(1);
    EXPECT_FALSE(game.IsActive("keyHelpPanel"));
}
