#include <gtest/gtest.h>

#include "drink_scene/DrinkGame.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Plays the same drink: toppings, a fill, tilting, drinking upside down, a shake and a refill.
uint64_t PlayOnce() {
    DrinkGame d;
    d.Enter();
    d.game.Run(R"js([{"tap": "Btn_InstantiateTopping(0)"}, {"tap": "Btn_InstantiateTopping(12)"},
        {"tap": "Btn_InstantiateTopping(23)"}, {"tap": "Btn_InstantiateTopping(43)"}, {"wait": 10},
        {"accel": [0.7, -0.7, 0]}, {"wait": 3}, {"accel": [-0.5, -0.8, 0.3]}, {"wait": 2},
        {"tap": "Btn_InstantiateTopping(6)"}, {"accel": [0, 1, 0]}, {"wait": 4}])js");
    return qz::PhysicsWorld::For(d.game.engine())->StateHash();
}

} // namespace

TEST(DrinkDeterminism, TheSamePlayLeavesTheSameWorld) {
    const uint64_t first = PlayOnce();
    EXPECT_EQ(PlayOnce(), first);
}
