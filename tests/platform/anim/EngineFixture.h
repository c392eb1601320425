#pragma once
// A bare engine on the virtual frame time, with a quiet log, for tests of one platform system.

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"

struct EngineFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;
    qz::Engine engine;

    void SetUp() override {
        qz::Log::SetEcho(false);
        qz::Log::Clear();
    }
    void RunFor(float seconds) {
        int n = int(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i)
            engine.RunFrame(kFrame, false);
    }
};
