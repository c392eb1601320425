/*
 * Taps twice within one frame around a scene change and checks that just the first tap counts. The
 * second tap is sent before a frame runs, while the old scene and its buttons are still there. The
 * last test also checks that taps are accepted again in the new scene.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/ReadyAnalytics.h"
#include "drink_scene/DrinkGame.h"
#include "menu/MenuGame.h"

// A button that changes the scene acts once: from that tap until the next scene is up, later taps
// are ignored.
TEST(SceneChange, TwoTapsOnDrinkInOneFrameStartOneDrink) {
    MenuGame m;
    MarkAnalyticsReady(m.game);
    m.game.Tap("Btn_OpenPlayMode");
    m.game.Wait(0.5);
    m.game.Tap("Btn_Drink");
    m.game.Tap("Btn_Drink");
    m.game.Frames(3);
    EXPECT_EQ(m.game.Scene(), "Game");
    int starts = 0;
    for (const std::string& name : EventNames(m.game))
        if (name.rfind("start_play", 0) == 0) starts++;
    EXPECT_EQ(starts, 1);
}

TEST(SceneChange, DrinkThenBackInOneFrameLoadsTheDrinkAndNeverShowsHome) {
    MenuGame m;
    m.game.Tap("Btn_OpenPlayMode");
    m.game.Wait(0.5);
    m.game.Tap("Btn_Drink");
    m.game.Tap("Btn_BackToMenu");
    // Checked before and after the next frame, because even a brief flash of the home screen
    // counts as a failure.
    EXPECT_FALSE(m.game.IsActive("mainMenu")) << "the home screen showed";
    m.game.Frames(1);
    EXPECT_FALSE(m.game.IsActive("mainMenu")) << "the home screen showed";
    m.game.Frames(2);
    EXPECT_EQ(m.game.Scene(), "Game");
}

TEST(SceneChange, BackFromTheDrinkActsOnceAndTheMenuTakesTapsAgain) {
    DrinkGame d;
    d.Enter();
    d.game.Tap("Btn_Back");
    d.game.Tap("Btn_ShowTopping"); // in the same frame: ignored
    // Read before the frames below, which replace the drink scene with the menu.
    EXPECT_FALSE(d.scene().toppingOpen);
    d.game.Frames(2);
    ASSERT_EQ(d.game.Scene(), "Main");
    d.game.Frames(2);
    d.game.Tap("Btn_OpenPlayMode");
    d.game.Wait(0.5);
    EXPECT_TRUE(d.game.IsActive("Btn_Drink")) << "taps work again once the new scene is up";
}
