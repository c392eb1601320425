#include <gtest/gtest.h>

#include "core/Constant.h"
#include "support/GameHarness.h"

// Every scene, built as the game builds it, leaves no promised field empty.
TEST(SceneWiring, EverySceneWiresWhatItPromises) {
    GameHarness game;
    game.BootToMenu();
    EXPECT_TRUE(game.engine().unwiredFields().empty()) << "the menu";
    game.engine().StartScene(Constant::SceneLoading);
    EXPECT_TRUE(game.engine().unwiredFields().empty()) << "the loading scene";
    game.engine().StartScene(Constant::SceneGame);
    EXPECT_TRUE(game.engine().unwiredFields().empty()) << "the drink scene";
}
