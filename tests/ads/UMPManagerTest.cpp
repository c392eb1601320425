/*
 * Checks that the manager is still reachable through Instance once the boot has reached the menu,
 * and that InitUMP keeps its callbacks, a null one included, without running them.
 */
#include <gtest/gtest.h>

#include "ads/UMPManager.h"
#include "support/GameHarness.h"

TEST(UMPManager, RegistersItselfKeepsTheCallbacksAndSurvivesSceneChanges) {
    GameHarness game;
    game.BootToMenu();
    ASSERT_TRUE(UMPManager::Instance);
    EXPECT_EQ(UMPManager::Instance->gameObject().name, "UMPManager");
    int paused = 0;
    UMPManager::Instance->InitUMP(
        nullptr, [&] { ++paused; }, nullptr);
    ASSERT_TRUE(UMPManager::Instance->_pauseFunc);
    EXPECT_FALSE(UMPManager::Instance->_callback);
    EXPECT_EQ(paused, 0); // stored, not run
}
