#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"

TEST(EngineSmoke, Builds) {
    qz::Engine e;
    auto& o = e.CreateObject("a");
    EXPECT_EQ(o.Path(), "a");
}
