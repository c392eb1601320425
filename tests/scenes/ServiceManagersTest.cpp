/*
 * Boots the game to its menu once and checks the service objects the boot leaves behind. For each
 * manager, the object found by name must carry the very component that the manager's static
 * pointer holds, and must be marked to outlive a scene load. The control-blocking panel is checked
 * the same way through AdsManager.
 */
#include <gtest/gtest.h>

#include "ads/AOAManager.h"
#include "ads/AdsManager.h"
#include "ads/AdsSDK.h"
#include "ads/MaxManager.h"
#include "ads/UMPManager.h"
#include "analytics/FirebaseManager.h"
#include "audio/SoundManager.h"
#include "audio/VibrationsManager.h"
#include "notify/NotificationManager.h"
#include "support/GameHarness.h"

namespace {

// The object of that name holds the published instance and has survived into the menu.
template <class T> void ExpectPublished(GameHarness& game, const char* name, T* instance) {
    qz::GameObject* o = game.Find(name);
    // A fatal failure returns from this helper only, so the test still goes on to the next
    // manager.
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(o->survivesSceneLoad()) << name;
    EXPECT_EQ(o->GetComponent<T>(), instance) << name;
    // Without this, a missing component and an unset pointer would pass the comparison above as
    // two equal nulls.
    EXPECT_NE(instance, nullptr) << name;
}

} // namespace

TEST(ServiceManagers, TheLoadingSceneMakesEachManagerUnderItsNameAndTheyLastIntoTheMenu) {
    GameHarness game;
    game.BootToMenu();
    ExpectPublished(game, "SoundManager", SoundManager::ins.get());
    ExpectPublished(game, "VibrationsManager", VibrationsManager::instance.get());
    ExpectPublished(game, "FirebaseManager", FirebaseManager::ins.get());
    ExpectPublished(game, "AdsSDK", AdsSDK::ins.get());
    ExpectPublished(game, "UMPManager", UMPManager::Instance.get());
    ExpectPublished(game, "AdsManager", AdsManager::ins.get());
    ExpectPublished(game, "MaxManager", MaxManager::ins.get());
    ExpectPublished(game, "AOAManager", AOAManager::ins.get());
    ExpectPublished(game, "NotificationManager", NotificationManager::instance.get());

    // Find returns inactive objects too, which is needed here because the panel must be switched
    // off.
    qz::GameObject* panel = game.Find("panelBlockControl");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(AdsManager::ins->panelBlockControl.get(), panel);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(panel->survivesSceneLoad());
}
