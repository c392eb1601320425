#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/TempDir.h"
#include "platform/input/InputRecorder.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"

using namespace qz;

namespace {

// Stands for the window and the sensor: writes this frame's made-up input.
struct FakeBackends : FrameSystem {
    int frame = 0;
    void PollEvents() override {
        Input& in = Input::Get();
        in.BeginFrame();
        ++frame;
        // Awkward floats on purpose: they must come back bit for bit.
        in.acceleration = {0.1f * float(frame), -1.0f / 3.0f, frame % 7 == 0 ? -0.0f : 1e-7f * float(frame)};
        in.SetPointer(frame % 10 >= 3 && frame % 10 <= 6,
                      {1080.0f / 7.0f * float(frame % 7), 1920.0f / 3.0f});
    }
};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSame(const InputFrame& want, const Input& got, int frame) {
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameBits(want.acceleration[i], got.acceleration[i]))
            << "frame " << frame << " axis " << i;
    EXPECT_EQ(want.pointer.held, got.pointer.held) << frame;
    EXPECT_EQ(want.pointer.pressed, got.pointer.pressed) << frame;
    EXPECT_EQ(want.pointer.released, got.pointer.released) << frame;
    EXPECT_TRUE(SameBits(want.pointer.position.x, got.pointer.position.x)) << frame;
    EXPECT_TRUE(SameBits(want.pointer.position.y, got.pointer.position.y)) << frame;
}

class InputRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Input::Get().Reset();
    }
    void TearDown() override { Input::Get().Reset(); }
    test::TempDir dir;
};

} // namespace

TEST_F(InputRecorderTest, ARecordedRunReplaysExactlyFromItsFile) {
    std::vector<InputFrame> seen;
    std::vector<float> deltas;
    {
        Engine engine;
        FakeBackends backends;
        InputRecorder recorder(engine);
        // Joined in the wrong order on purpose: the declared order puts the recorder after them.
        engine.AddSystem(&recorder, SystemOrder::Recorder);
        engine.AddSystem(&backends, SystemOrder::ScriptPointer);
        recorder.StartRecording();
        for (int i = 0; i < 40; ++i) {
            const float dt = (i % 3 == 0) ? 1.0f / 60.0f : 1.0f / 30.0f;
            engine.RunFrame(dt, false);
            seen.push_back({engine.time.unscaledDeltaTime, Input::Get().acceleration, Input::Get().pointer});
            deltas.push_back(dt);
        }
        ASSERT_EQ(recorder.frames().size(), 40u);
        ASSERT_TRUE(recorder.Save(dir / "run.json"));
    }

    Input::Get().Reset();
    Engine engine;
    InputRecorder replay(engine);
    engine.AddSystem(&replay, SystemOrder::Recorder);
    ASSERT_TRUE(replay.LoadReplay(dir / "run.json"));
    EXPECT_EQ(replay.mode(), InputRecorder::Mode::Replaying);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(replay.NextFrameDelta().has_value());
        EXPECT_TRUE(SameBits(*replay.NextFrameDelta(), deltas[i])) << "frame " << i;
        engine.RunFrame(*replay.NextFrameDelta(), false);
        ExpectSame(seen[i], Input::Get(), i);
    }
    EXPECT_FALSE(replay.NextFrameDelta().has_value());
    engine.RunFrame(1.0f / 60.0f, false);
    EXPECT_EQ(replay.mode(), InputRecorder::Mode::Idle);
    EXPECT_TRUE(Log::Contains(LogKind::Info, "input replay finished after 40 frames"));
}

TEST_F(InputRecorderTest, BrokenRecordingsAreRefusedWithALogLine) {
    struct Case {
        const char* name;
        const char* text; // null: no file at all
        const char* logged;
    };
    const char* goodFrame =
        R"({"dt":0.02,"accel":[0,-1,0],"pointer":{"held":false,"pressed":false,"released":false,"position":[0,0]}})";
    const std::string twoFrames =
        std::string(R"({"version":1,"frames":[)") + goodFrame + "," +
        R"({"dt":0.02,"accel":[0,-1],"pointer":{"held":false,"pressed":false,"released":false,"position":[0,0]}})" +
        "]}";
    for (const Case& c :
         {Case{"missing", nullptr, "could not be opened"}, Case{"not json", "{frames: ", "is not JSON"},
          Case{"other version", R"({"version":2,"frames":[]})", "not a version 1"},
          Case{"short accel", twoFrames.c_str(), "frame 1: \"accel\""},
          Case{"negative dt", R"({"version":1,"frames":[{"dt":-1,"accel":[0,0,0],"pointer":{}}]})",
               "\"dt\""}}) {
        Log::Clear();
        const std::string path = dir / (std::string(c.name) + ".json");
        if (c.text) std::ofstream(path) << c.text;
        Engine engine;
        InputRecorder replay(engine);
        EXPECT_FALSE(replay.LoadReplay(path)) << c.name;
        EXPECT_EQ(replay.mode(), InputRecorder::Mode::Idle) << c.name;
        EXPECT_TRUE(Log::Contains(LogKind::Error, c.logged)) << c.name;
    }
}

TEST_F(InputRecorderTest, SaveIntoAMissingFolderFailsAndSaysSo) {
    Engine engine;
    InputRecorder recorder(engine);
    recorder.StartRecording();
    EXPECT_FALSE(recorder.Save(dir / "no/such/folder/run.json"));
    EXPECT_TRUE(Log::Contains(LogKind::Error, "could not be written"));
}
