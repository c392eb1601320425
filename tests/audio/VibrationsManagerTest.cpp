#include <gtest/gtest.h>

#include <vector>

#include "audio/VibrationsManager.h"
#include "core/DataManager.h"
#include "platform/device/Haptics.h"
#include "support/GameHarness.h"

using qz::HapticCall;
using qz::HapticCallKind;
using qz::HapticType;

namespace {

struct Trigger {
    const char* name;
    void (VibrationsManager::*call)();
    bool gated;
    HapticCallKind kind;
    HapticType type; // for HapticCallKind::Haptic
};

const Trigger kTriggers[] = {
    {"TriggerDefault", &VibrationsManager::TriggerDefault, false, HapticCallKind::DeviceVibration,
     HapticType::Selection},
    {"TriggerVibrate", &VibrationsManager::TriggerVibrate, true, HapticCallKind::DefaultVibration,
     HapticType::Selection},
    {"TriggerSelection", &VibrationsManager::TriggerSelection, false, HapticCallKind::Haptic,
     HapticType::Selection},
    {"TriggerSuccess", &VibrationsManager::TriggerSuccess, false, HapticCallKind::Haptic,
     HapticType::Success},
    {"TriggerWarning", &VibrationsManager::TriggerWarning, false, HapticCallKind::Haptic,
     HapticType::Warning},
    {"TriggerFailure", &VibrationsManager::TriggerFailure, false, HapticCallKind::Haptic,
     HapticType::Failure},
    {"TriggerLightImpact", &VibrationsManager::TriggerLightImpact, true, HapticCallKind::Haptic,
     HapticType::LightImpact},
    {"TriggerMediumImpact", &VibrationsManager::TriggerMediumImpact, true, HapticCallKind::Haptic,
     HapticType::HeavyImpact},
    {"TriggerHeavyImpact", &VibrationsManager::TriggerHeavyImpact, true, HapticCallKind::Haptic,
     HapticType::HeavyImpact},
};

} // namespace

TEST(VibrationsManager, EachTriggerReachesTheServiceUnlessVibrationIsOffAndItIsGated) {
    GameHarness game;
    game.Launch();
    game.Frames(2);
    ASSERT_TRUE(VibrationsManager::instance);
    qz::Haptics& haptics = game.app().haptics();
    for (bool isVibrate : {true, false}) {
        DataManager::ins->playerData->isVibrate = isVibrate;
        for (const Trigger& t : kTriggers) {
            haptics.ClearCalls();
            (VibrationsManager::instance.get()->*t.call)();
            bool expected = isVibrate || !t.gated;
            ASSERT_EQ(haptics.Calls().size(), expected ? 1u : 0u) << t.name << " isVibrate " << isVibrate;
            if (!expected) continue;
            const HapticCall& call = haptics.Calls()[0];
            EXPECT_EQ(call.kind, t.kind) << t.name;
            if (t.kind == HapticCallKind::Haptic) {
                EXPECT_EQ(call.type, t.type) << t.name;
            }
        }
    }
}

TEST(VibrationsManager, TheSettingIsReadAtEveryCall) {
    GameHarness game;
    game.Launch();
    game.Frames(2);
    qz::Haptics& haptics = game.app().haptics();
    haptics.ClearCalls();
    VibrationsManager::instance->TriggerMediumImpact();
    DataManager::ins->playerData->isVibrate = false;
    VibrationsManager::instance->TriggerMediumImpact();
    DataManager::ins->playerData->isVibrate = true;
    VibrationsManager::instance->TriggerMediumImpact();
    EXPECT_EQ(haptics.Calls().size(), 2u);
}

TEST(VibrationsManager, ASecondOneInALaterSceneRemovesItself) {
    GameHarness game;
    game.BootToMenu();
    VibrationsManager* first = VibrationsManager::instance.get();
    ASSERT_NE(first, nullptr);
    game.engine().CreateObject("LaterVibrations").AddComponent<VibrationsManager>();
    game.Frames(1);
    EXPECT_EQ(VibrationsManager::instance.get(), first);
    EXPECT_EQ(game.Find("LaterVibrations"), nullptr);
    game.app().haptics().ClearCalls();
    VibrationsManager::instance->TriggerHeavyImpact();
    EXPECT_EQ(game.app().haptics().Calls().size(), 1u);
}
