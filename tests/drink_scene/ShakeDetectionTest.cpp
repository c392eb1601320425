#include <cmath>

#include <gtest/gtest.h>

#include "drink_scene/DrinkGame.h"

namespace {

struct DrinkShake : ::testing::Test, DrinkGame {
    void SetUp() override {
        Enter();
        FinishFill();
        DrinkEmpty();
        game.Wait(1);
        ASSERT_TRUE(PromptShown());
    }
    bool Refilling() { return water().isFilling; }
};

} // namespace

TEST_F(DrinkShake, SixShakeFramesRefillFiveDoNot) {
    const size_t haptics = Haptics();
    Shake(5);
    game.Wait(1);
    EXPECT_FALSE(Refilling());
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(Haptics(), haptics + 5); // every shake frame is felt
    EXPECT_EQ(Pours(), 1);

    Shake(1);
    EXPECT_TRUE(Refilling());
    EXPECT_EQ(Pours(), 2);
    EXPECT_TRUE(qz::Log::Contains(qz::LogKind::Info, "bom day chat long"));

    // Once the refill runs, more shaking does nothing.
    Shake(12);
    EXPECT_EQ(Haptics(), haptics + 6);
    EXPECT_EQ(Pours(), 2);

    // The next empty cup starts counting from zero again.
    FinishFill();
    DrinkEmpty();
    Shake(5);
    game.Wait(0.5);
    EXPECT_FALSE(Refilling());
    Shake(1);
    EXPECT_TRUE(Refilling());
}

TEST_F(DrinkShake, APhoneHeldStillCountsNothing) {
    const size_t haptics = Haptics();
    for (glm::vec3 still : {glm::vec3(0, -1, 0), glm::vec3(0.3f, -0.9f, 0.2f), glm::vec3(0, 0, -1)}) {
        Tilt(still);
        game.Wait(2);
    }
    EXPECT_EQ(Haptics(), haptics);
    EXPECT_EQ(shake().countShake, 0);
}

TEST_F(DrinkShake, AChangeOfExactlyTwoGCounts) {
    // The reading whose change from the running average, after this frame's update, is exactly
    // 2 g along x (and nothing along y and z), and the one just below it.
    const glm::vec3 average = shake().lowPassValue;
    const float t = shake().lowPassFilterFactor;
    auto change = [&](float x) { return x - (average.x + (x - average.x) * t); };
    float x = average.x + 2.0f / (1.0f - t);
    while (change(x) > 2.0f)
        x = std::nextafter(x, -10.0f);
    while (change(x) < 2.0f)
        x = std::nextafter(x, 10.0f);
    ASSERT_EQ(change(x), 2.0f);
    float below = x;
    while (change(below) >= 2.0f)
        below = std::nextafter(below, -10.0f);

    Tilt({below, average.y, average.z});
    game.Frames(1);
    EXPECT_EQ(shake().countShake, 0) << "a change just under 2 g";
    // The average moved a little; aim again from where it is now.
    const glm::vec3 now = shake().lowPassValue;
    auto changeNow = [&](float v) { return v - (now.x + (v - now.x) * t); };
    x = now.x + 2.0f / (1.0f - t);
    while (changeNow(x) > 2.0f)
        x = std::nextafter(x, -10.0f);
    while (changeNow(x) < 2.0f)
        x = std::nextafter(x, 10.0f);
    ASSERT_EQ(changeNow(x), 2.0f);
    Tilt({x, now.y, now.z});
    game.Frames(1);
    EXPECT_EQ(shake().countShake, 1) << "a change of exactly 2 g";
}

TEST_F(DrinkShake, WithAToppingStillCountedShakingDoesNothing) {
    AddTopping(0); // an empty cup pulls it up past the top, where it counts as drunk
    ASSERT_EQ(scene().countTotalTopping, 1);
    const size_t haptics = Haptics();
    Shake(6);
    EXPECT_FALSE(Refilling());
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(Haptics(), haptics);

    ASSERT_TRUE(WaitFor([&] { return scene().countTotalTopping == 0; }, 2));
    game.Frames(1);
    EXPECT_TRUE(PromptShown());
    Shake(6);
    EXPECT_TRUE(Refilling());
}
