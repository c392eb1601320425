#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/TempDir.h"
#include "platform/anim/EngineFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/media/VideoCodecLoader.h"
#include "platform/media/VideoPlayer.h"

namespace {

// Counts the error lines that name `needle`.
int Errors(const std::string& needle) {
    int n = 0;
    for (const qz::LogLine& line : qz::Log::Lines())
        if (line.kind == qz::LogKind::Error && line.text.find(needle) != std::string::npos) ++n;
    return n;
}

struct VideoPlayerTest : EngineFixture {
    qz::VideoPlayer* player = nullptr;
    std::shared_ptr<qz::RenderTexture> target = std::make_shared<qz::RenderTexture>();

    void SetUp() override {
        EngineFixture::SetUp();
        player = &engine.CreateObject("videoViewer").AddComponent<qz::VideoPlayer>();
        player->targetTexture = target;
    }
};

TEST_F(VideoPlayerTest, PlaysTheClipOnGameTimeIntoItsTarget) {
    player->SetClip(qz::VideoClip::Resource("video/mochi"));
    ASSERT_TRUE(player->isPlaying());
    // The first picture is there at once, at the clip's size.
    EXPECT_EQ(target->PixelSize(), player->clipSize());
    EXPECT_GT(player->clipSize().x, 0);
    const uint64_t first = target->version();
    RunFor(0.5f);
    EXPECT_NEAR(player->time(), 0.5, 0.02);
    EXPECT_GT(target->version(), first) << "later pictures are written as they fall due";

    // Stopped game time stops the clip.
    engine.time.timeScale = 0;
    const uint64_t held = target->version();
    RunFor(0.5f);
    EXPECT_NEAR(player->time(), 0.5, 0.02);
    EXPECT_EQ(target->version(), held);
}

TEST_F(VideoPlayerTest, NotWaitingForTheDecoderTheClipStartsOnceItIsInAndTheFramesGoOnMeanwhile) {
    struct WaitAgain {
        ~WaitAgain() { qz::SetVideoCodecWaits(true); }
    } restore;
    qz::SetVideoCodecWaits(false);
    player->SetClip(qz::VideoClip::Resource("video/mochi"));
    // However long the decoder's library takes to load, the frames run; the target stays empty
    // until the clip's first picture.
    int frames = 0;
    for (; !player->isPlaying() && frames < 5000; ++frames) {
        EXPECT_TRUE(target->Empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        RunFor(1.0f / 60.0f);
    }
    ASSERT_TRUE(player->isPlaying()) << "the clip started once the decoder was in";
    EXPECT_FALSE(player->failed());
    EXPECT_EQ(target->PixelSize(), player->clipSize());
    EXPECT_TRUE(qz::VideoCodecAtHand());
}

TEST_F(VideoPlayerTest, TheSoundPlaysThroughItsOutputAndHoldsWithGameTime) {
    qz::AudioSystem audio(engine);
    auto& out = engine.CreateObject("call").AddComponent<qz::AudioSource>();
    player->audioOutput = out.SelfRef<qz::AudioSource>();
    const qz::VideoClip clip = qz::VideoClip::Resource("video/mochi");
    player->SetClip(clip);
    EXPECT_EQ(out.clip, "video:" + clip.file);
    EXPECT_TRUE(out.isPlaying());
    EXPECT_TRUE(out.loop);
    const qz::AudioClip* sound = audio.Clip(out.clip);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->seconds, 4.0, 0.1) << "the whole track";

    engine.time.timeScale = 0;
    RunFor(0.1f);
    EXPECT_FALSE(out.isPlaying()) << "held while game time stands still";
    engine.time.timeScale = 1;
    RunFor(0.1f);
    EXPECT_TRUE(out.isPlaying());

    player->SetClip({});
    EXPECT_FALSE(out.isPlaying());
    engine.DestroyAll();
    engine.RemoveSystem(&audio);
}

TEST_F(VideoPlayerTest, LoopsOrStopsOnItsLastPicture) {
    player->SetClip(qz::VideoClip::Resource("video/suki"));
    RunFor(4.5f); // the clips last four seconds
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->time(), 1.0) << "a looping clip starts again";

    player->isLooping = false;
    player->Play();
    RunFor(4.5f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(target->Empty()) << "it keeps its last picture";
    EXPECT_EQ(Errors("video clip"), 0);
}

TEST_F(VideoPlayerTest, AClipThatCannotBeReadLogsOnceAndLeavesTheTargetEmpty) {
    qz::test::TempDir dir;
    const std::string damaged = dir / "damaged.mp4";
    std::ofstream(damaged, std::ios::binary) << std::string(4096, '\x5a');
    // The target held a picture of an earlier clip.
    player->SetClip(qz::VideoClip::Resource("video/bao"));
    ASSERT_FALSE(target->Empty());

    for (const std::string& file : {damaged, dir / "missing.mp4"}) {
        qz::Log::Clear();
        player->SetClip({file});
        RunFor(1.0f);
        EXPECT_EQ(Errors(file), 1) << file;
        EXPECT_TRUE(player->failed());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_TRUE(target->Empty());
    }
}

TEST_F(VideoPlayerTest, TakingTheClipAwayStopsIt) {
    player->SetClip(qz::VideoClip::Resource("video/mango"));
    RunFor(0.2f);
    player->SetClip({});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->time(), 0);
    // Played again once shown again, since it plays on awake.
    player->SetClip(qz::VideoClip::Resource("video/mango"));
    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    player->gameObject().SetActive(true);
    EXPECT_TRUE(player->isPlaying());
}

} // namespace
