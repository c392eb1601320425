#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Constant.h"
#include "support/GameHarness.h"

// Every scene, built as the game builds it, leaves no promised field empty, except the build
// mode's panels of the drink scene, which are not made yet.
TEST(SceneWiring, EverySceneWiresWhatItPromises) {
    GameHarness game;
    game.BootToMenu();
    EXPECT_TRUE(game.engine().unwiredFields().empty()) << "the menu";
    game.engine().StartScene(Constant::SceneLoading);
    EXPECT_TRUE(game.engine().unwiredFields().empty()) << "the loading scene";
    game.engine().StartScene(Constant::SceneGame);
    const std::vector<std::string> buildMode = {"IngameManager.step2",        "IngameManager.step3",
                                                "IngameManager.step4",        "IngameManager.step5",
                                                "IngameManager.tutStep3",     "IngameManager.btn_exitDIY",
                                                "IngameManager.contentStep5", "IngameManager.vfxStep5"};
    EXPECT_EQ(game.engine().unwiredFields(), buildMode);
}
