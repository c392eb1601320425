#include "platform/device/Haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(HapticsTest, TypesFollowTheServiceNumbers) {
    const char* names[] = {"selection",    "success",       "warning",     "failure",
                           "light_impact", "medium_impact", "heavy_impact"};
    for (int n = 0; n < 7; ++n) {
        std::optional<HapticType> type = HapticTypeFromNumber(n);
        ASSERT_TRUE(type.has_value()) << n;
        EXPECT_STREQ(HapticTypeName(*type), names[n]);
    }
    EXPECT_FALSE(HapticTypeFromNumber(-1).has_value());
    EXPECT_FALSE(HapticTypeFromNumber(7).has_value());
}

TEST(HapticsTest, ImpactsGrowStrongerAndEveryRumbleIsPlayable) {
    auto strength = [](HapticType t) { return RumbleFor(HapticCallKind::Haptic, t).strength; };
    EXPECT_LT(strength(HapticType::LightImpact), strength(HapticType::MediumImpact));
    EXPECT_LT(strength(HapticType::MediumImpact), strength(HapticType::HeavyImpact));
    EXPECT_GT(RumbleFor(HapticCallKind::DeviceVibration, HapticType::Selection).lengthMs,
              RumbleFor(HapticCallKind::Haptic, HapticType::HeavyImpact).lengthMs);
    for (int n = 0; n < 7; ++n) {
        for (HapticCallKind kind :
             {HapticCallKind::Haptic, HapticCallKind::DefaultVibration, HapticCallKind::DeviceVibration}) {
            Rumble r = RumbleFor(kind, *HapticTypeFromNumber(n));
            EXPECT_GT(r.strength, 0.0f);
            EXPECT_LE(r.strength, 1.0f);
            EXPECT_GT(r.lengthMs, 0u);
        }
    }
}

void playSome(Haptics& haptics) {
    haptics.Haptic(HapticType::HeavyImpact);
    haptics.Haptic(HapticType::Success);
    haptics.DefaultVibration();
    haptics.Vibrate();
}

void expectSome(const std::vector<HapticCall>& calls) {
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, HapticCallKind::Haptic);
    EXPECT_EQ(calls[0].type, HapticType::HeavyImpact);
    EXPECT_EQ(calls[1].type, HapticType::Success);
    EXPECT_EQ(calls[2].kind, HapticCallKind::DefaultVibration);
    EXPECT_EQ(calls[3].kind, HapticCallKind::DeviceVibration);
}

TEST(HapticsTest, WithoutSdlEveryCallIsRecordedAndNothingRumbles) {
    if (SDL_WasInit(0) != 0) GTEST_SKIP() << "SDL was left running by an earlier test in this process";
    Haptics haptics;
    haptics.Prepare();
    playSome(haptics);
    expectSome(haptics.Calls());
    EXPECT_FALSE(haptics.HasDevice());
    for (const HapticCall& call : haptics.Calls())
        EXPECT_FALSE(call.rumbled);
    EXPECT_EQ(SDL_WasInit(0), 0u) << "the service must not start SDL itself";
    haptics.ClearCalls();
    EXPECT_TRUE(haptics.Calls().empty());
}

TEST(HapticsTest, WithSdlRunningTheDeviceIsUsedWhenThereIsOneAndTheSubsystemIsGivenBack) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    bool hapticBefore = SDL_WasInit(SDL_INIT_HAPTIC) != 0;
    {
        Haptics haptics;
        playSome(haptics);
        expectSome(haptics.Calls());
        for (const HapticCall& call : haptics.Calls())
            EXPECT_EQ(call.rumbled, haptics.HasDevice());
        haptics.Release();
        EXPECT_FALSE(haptics.HasDevice());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC) != 0, hapticBefore);
        // Used again after a release, it prepares again.
        haptics.Haptic(HapticType::Selection);
        EXPECT_EQ(haptics.Calls().size(), 5u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC) != 0, hapticBefore);
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(HapticsTest, TheKeptCallsAreBounded) {
    Haptics haptics;
    for (size_t i = 0; i < Haptics::kMaxKeptCalls + 5; ++i)
        haptics.Haptic(HapticType::LightImpact);
    haptics.Vibrate();
    EXPECT_LE(haptics.Calls().size(), Haptics::kMaxKeptCalls);
    EXPECT_EQ(haptics.Calls().back().kind, HapticCallKind::DeviceVibration);
}

} // namespace
} // namespace qz
