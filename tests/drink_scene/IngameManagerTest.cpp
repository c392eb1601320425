#include <algorithm>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "drink_scene/DrinkGame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"

namespace {

struct DrinkController : ::testing::Test, DrinkGame {
    void SetUp() override { Enter(); }
    bool Locked(const std::string& button) { return game.IsActive(button + "/lock"); }
    float PanelX(const std::string& panel) { return game.Find(panel)->transform.localPosition.x; }
};

} // namespace

TEST_F(DrinkController, ShowsTheDrinksMilkOnAllThreeRenderers) {
    for (const char* renderer : {"milk", "milk1", "milk2"})
        EXPECT_EQ(game.Describe(std::string("_transformWaterPivot/") + renderer)["sprite"], "milk/0")
            << renderer;
    EXPECT_TRUE(game.IsActive("defaultUI"));
    EXPECT_TRUE(game.IsActive("listToppingUI"));
    EXPECT_TRUE(game.IsActive("obj_buttonSpin"));
    EXPECT_FALSE(game.IsActive("bubbleDIYStart"));
}

TEST_F(DrinkController, MarksExactlyTheLockedButtons) {
    const std::vector<int> lockedToppings = DataManager::ins->playerData->listLockTopping;
    for (int i = 0; i < 46; ++i) {
        const bool locked =
            std::find(lockedToppings.begin(), lockedToppings.end(), i) != lockedToppings.end();
        EXPECT_EQ(Locked("listBtnTopping[" + std::to_string(i) + "]"), locked) << "topping " << i;
    }
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(Locked("listBtnBG[" + std::to_string(p) + "]"), p % 2 == 0 && p <= 6) << "background " << p;
    // The background the scene starts on can be chosen again.
    EXPECT_TRUE(game.Find("listBtnBG[1]/Btn_ChangeBG(0)"));
    EXPECT_EQ(game.Describe("BG")["texture"], "Bg/1");

    // An unlock refreshes the markers: that one goes, the others stay.
    auto& list = DataManager::ins->playerData->listLockTopping;
    list.erase(std::find(list.begin(), list.end(), 13));
    DataManager::ins->playerData->listLockBG = {2};
    scene().LoadBtnToppingAndBG();
    EXPECT_FALSE(Locked("listBtnTopping[13]"));
    EXPECT_TRUE(Locked("listBtnTopping[5]"));
    EXPECT_TRUE(Locked("listBtnTopping[45]"));
    EXPECT_FALSE(Locked("listBtnBG[0]"));
    EXPECT_TRUE(Locked("listBtnBG[2]"));
}

TEST_F(DrinkController, TheToppingPanelOpensAndClosesInTurn) {
    const float closed = PanelX("UI_listTopping");
    game.Tap("Btn_ShowTopping");
    game.Wait(0.5);
    EXPECT_TRUE(scene().toppingOpen);
    const float open = PanelX("UI_listTopping");
    EXPECT_LT(open, closed - 500); // slid in from the right edge
    game.Tap("Btn_ShowTopping");
    game.Wait(0.5);
    EXPECT_FALSE(scene().toppingOpen);
    EXPECT_FLOAT_EQ(PanelX("UI_listTopping"), closed);
    game.Tap("Btn_ShowTopping");
    game.Wait(0.5);
    EXPECT_FLOAT_EQ(PanelX("UI_listTopping"), open);
}

TEST_F(DrinkController, TheSpinButtonComesBackOnceAfterTheLastCloseOfTheBackgroundPanel) {
    game.Tap("Btn_ShowBG");
    EXPECT_FALSE(game.IsActive("obj_buttonSpin"));
    game.Wait(0.5);
    EXPECT_LT(PanelX("UI_listBG"), 500); // on screen
    game.Tap("Btn_ShowBG");              // closed...
    game.Wait(0.4);
    game.Tap("Btn_ShowBG"); // ...and open again within 0.7 s
    game.Wait(1.0);
    EXPECT_FALSE(game.IsActive("obj_buttonSpin"));
    game.Tap("Btn_ShowBG"); // the last close
    const double closed = game.engine().time.time;
    int shows = 0;
    bool was = false;
    double shownAt = 0;
    while (game.engine().time.time - closed < 3) {
        game.Frames(1);
        const bool now = game.IsActive("obj_buttonSpin");
        if (now && !was) {
            shows++;
            shownAt = game.engine().time.time - closed;
        }
        was = now;
    }
    EXPECT_EQ(shows, 1);
    EXPECT_NEAR(shownAt, 0.7, 1.5 / 60);
}

TEST_F(DrinkController, ABackgroundButtonShowsItsPictureBehindTheDrink) {
    game.Tap("Btn_ChangeBG(3)");
    game.Frames(1);
    EXPECT_EQ(game.Find("BG")->GetComponent<qz::RawImage>()->texturePath(), "Bg/4");
    EXPECT_TRUE(game.Find("BGCanvas")->GetComponent<qz::Canvas>()->behindWorld);
    game.Tap("Btn_ChangeBG(0)");
    game.Frames(1);
    EXPECT_EQ(game.Find("BG")->GetComponent<qz::RawImage>()->texturePath(), "Bg/1");
}

TEST_F(DrinkController, TheHideButtonTogglesTheUi) {
    game.Tap("btn_offUI");
    EXPECT_FALSE(game.IsActive("allUI"));
    EXPECT_TRUE(game.IsActive("btn_offUI")); // still there to bring it back
    game.Tap("btn_offUI");
    EXPECT_TRUE(game.IsActive("allUI"));
}

TEST_F(DrinkController, BackReturnsToTheMenu) {
    game.Tap("Btn_Back");
    game.Frames(2);
    EXPECT_EQ(game.Scene(), "Main");
    EXPECT_FALSE(IngameManager::ins);
}

TEST_F(DrinkController, ASavedCustomDrinkOpensWithItsMilkAndToppings) {
    DIY_data saved;
    saved.milk_id = 5;
    saved.topping_count.assign(46, 0);
    saved.topping_count[0] = 10;
    saved.topping_count[12] = 7;
    DataManager::ins->playerData->diys = {DIY_data{}, saved};
    GameManager::ins->isLoadDIY = true;
    GameManager::ins->diyIndexToLoad = 1;
    game.engine().LoadScene("Game");
    game.Frames(2);
    ASSERT_EQ(game.Scene(), "Game");

    EXPECT_EQ(Balls(), 17u);
    EXPECT_EQ(scene().countTotalTopping, 17);
    EXPECT_EQ(GameManager::ins->indexMilk, 5);
    EXPECT_EQ(game.Describe("_transformWaterPivot/milk")["sprite"], "milk/5");
    EXPECT_TRUE(game.IsActive("bubbleDIYStart"));
    // Two units fuller at once, then filled over 9 s without the pour sound.
    EXPECT_GT(Level(), 4.0f);
    EXPECT_LE(Level(), 4.2f); // it started from 6.2, like every drink
    EXPECT_EQ(Pours(), 1);    // the first drink's
    EXPECT_TRUE(water().isFilling);
    game.Wait(8.9);
    EXPECT_TRUE(water().isFilling);
    game.Wait(0.2);
    EXPECT_FALSE(water().isFilling);
    EXPECT_NEAR(Level(), kFull, 1e-4);
}
