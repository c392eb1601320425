/*
 * Runs audio sources against the SDL mixer on SDL's dummy driver, and once with a driver name that
 * cannot open. Expectations are compared across the source's own state, the system's event history
 * and the mixer's channels. Short sine clips are written to a temp folder, where the system finds
 * them by a name without its extension. Engine frames of 1/60 s advance the sources' clock without
 * waiting, while the device mixes in real time, so the output level has to be polled.
 * SDL_AUDIODRIVER must be set before the audio system is built, and that system is torn down
 * before its engine.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Log.h"

using namespace qz;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A mono 16-bit sine of `seconds`, at half of full scale.
void WriteWav(const fs::path& file, double seconds) {
    const uint32_t rate = 22050;
    // A mono frame is one 2-byte sample, so 0.5 s gives 11025 frames and 22050 bytes of data.
    const auto frames = uint32_t(seconds * rate);
    std::vector<int16_t> pcm(frames);
    for (uint32_t i = 0; i < frames; ++i)
        pcm[i] = int16_t(16000 * std::sin(2 * M_PI * 440.0 * i / rate));
    // Both helpers write the bytes as they lie in memory, which matches the little-endian fields
    // of a WAV file on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    fs::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary);
    uint32_t bytes = frames * 2;
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, then come the samples.
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(o, 16);
    u16(o, 1); // PCM
    u16(o, 1); // mono
    u32(o, rate);
    // Bytes per second, then bytes per frame and bits per sample; all three must agree with mono
    // 16-bit or the clip's length would come out wrong.
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
}

// Sets an environment variable for the life of the object.
struct ScopedEnv {
    std::string name;
    std::string old;
    // Tells a variable that was unset from one set to an empty text, so that the destructor
    // restores the right one of the two.
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        // The text is copied before setenv runs, because the pointer from getenv may not outlive a
        // change to the environment.
        if (had) old = v;
        setenv(n, value, 1);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// The driver variable is set while the fixture is constructed, so it is in place before SetUp
// opens the mixer. As the first member it is also destroyed last, after the audio system has gone.
struct AudioTest : ::testing::Test {
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    fs::path assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AudioSystem> audio;

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // Process id and test name together keep tests that run in parallel from deleting each
        // other's clips.
        assets =
            fs::temp_directory_path() / ("quenzy-audio-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteWav(assets / "sound/music.wav", 1.0);
        WriteWav(assets / "sound/pour.wav", 0.5);
        WriteWav(assets / "sound/typing.wav", 0.2);
        engine = std::make_unique<Engine>();
        audio = std::make_unique<AudioSystem>(*engine, assets.string());
    }
    void TearDown() override {
        // The audio system was built with a reference to the engine, so it has to go while the
        // engine still exists.
        audio.reset();
        engine.reset();
        fs::remove_all(assets);
    }
    // The component lives with its object in the engine; the reference is good only until that
    // object is destroyed.
    AudioSource& Source(const char* objectName) {
        return engine->CreateObject(objectName).AddComponent<AudioSource>();
    }
    void RunFor(float seconds) {
        // Adding a half rounds to the nearest whole frame, so a quotient just under 15 still gives
        // 15 frames for 0.25 s.
        int n = int(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i)
            engine->RunFrame(kFrame, false);
    }
    // Real time: the device mixes on its own thread.
    bool WaitForPeak(bool loud) {
        // Polls for about 2 s at most, 200 tries 10 ms apart, and returns at the first match. No
        // engine frame runs here, so the sources' clock stands still meanwhile. Silence must be
        // exactly zero, while loud has a margin below the sine's peak of about 0.49.
        for (int i = 0; i < 200; ++i) {
            float p = audio->OutputPeak();
            if (loud ? p > 0.2f : p == 0.0f) return true;
            SDL_Delay(10);
        }
        return false;
    }
};

} // namespace

TEST_F(AudioTest, PlayedClipEndsWithItsLength) {
    ASSERT_TRUE(audio->MixerOpen()) << "the dummy driver opens everywhere";
    auto& src = Source("SoundManager");
    src.clip = "sound/pour";
    src.volume = 0.8f;
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    RunFor(0.25f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.25f, 1e-3f);
    // 18 more frames bring the total to 33, or 0.55 s, just past the 0.5 s clip.
    RunFor(0.3f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
    // The frames can run far faster than real time, so the mixer may not have reached the clip's
    // end by itself; its channel has to be halted when the source's clock runs out.
    EXPECT_EQ(Mix_Playing(src.channel()), 0);
    ASSERT_EQ(audio->History().size(), 1u);
    const AudioEvent& e = audio->History()[0];
    EXPECT_EQ(e.source, "SoundManager");
    EXPECT_EQ(e.clip, "sound/pour");
    EXPECT_FLOAT_EQ(e.volume, 0.8f);
    EXPECT_EQ(e.kind, AudioEventKind::Play);
    // Play was called before the first frame ran.
    EXPECT_EQ(e.frame, 0);
}

TEST_F(AudioTest, PlayRestartsStopSilencesAndStoppingNothingIsNoEvent) {
    auto& src = Source("backgroundSound");
    src.clip = "sound/music";
    src.Play();
    RunFor(0.5f);
    src.Play(); // from the beginning again
    EXPECT_NEAR(src.time(), 0.0f, 1e-6f);
    RunFor(0.2f);
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(Mix_Playing(src.channel()), 0);
    // Nothing is playing now, so this second Stop must leave the history at three events.
    src.Stop();
    const auto& h = audio->History();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].kind, AudioEventKind::Play);
    EXPECT_EQ(h[1].kind, AudioEventKind::Play);
    // 0.5 s is 30 frames, counted from the first Play at frame 0.
    EXPECT_EQ(h[1].frame, 30);
    EXPECT_EQ(h[2].kind, AudioEventKind::Stop);
    EXPECT_EQ(h[2].clip, "sound/music");
}

TEST_F(AudioTest, LoopRepeatsUntilSwitchedOffThenEndsAfterTheCycle) {
    auto& src = Source("uongAudio");
    src.clip = "sound/pour";
    src.loop = true;
    src.Play();
    RunFor(1.2f);
    EXPECT_TRUE(src.isPlaying());
    // 1.2 s is two full cycles of the 0.5 s clip and 0.2 s of the third.
    EXPECT_NEAR(src.time(), 0.2f, 1e-3f);
    EXPECT_EQ(Mix_Playing(src.channel()), 1);
    src.loop = false;
    // The cycle under way is played out: 0.2 + 0.25 = 0.45 s is still inside it, and the next 0.1
    // s passes its end at 0.5 s.
    RunFor(0.25f);
    EXPECT_TRUE(src.isPlaying());
    RunFor(0.1f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(Mix_Playing(src.channel()), 0);
}

TEST_F(AudioTest, MutedSourceKeepsPlayingButTheOutputIsSilent) {
    auto& src = Source("backgroundSound");
    src.clip = "sound/music";
    // A looped clip does not run out while the waits below spend real time.
    src.loop = true;
    src.Play();
    RunFor(kFrame);
    ASSERT_TRUE(WaitForPeak(true)) << "an unmuted clip is heard";
    src.mute = true;
    // Mute is set by plain assignment, so a frame is run before the output is checked. The Stop
    // further down is checked without one.
    RunFor(kFrame);
    EXPECT_TRUE(WaitForPeak(false)) << "a muted clip is not heard";
    EXPECT_TRUE(src.isPlaying());
    src.mute = false;
    RunFor(kFrame);
    EXPECT_TRUE(WaitForPeak(true));
    src.Stop();
    EXPECT_TRUE(WaitForPeak(false)) << "a stopped clip is not heard";
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    auto& src = Source("efxSound");
    src.clip = "sound/music";
    src.loop = true;
    src.Play();
    src.PlayOneShot("sound/pour");
    RunFor(0.1f);
    src.PlayOneShot("sound/typing", 0.5f);
    EXPECT_EQ(src.PlayingOneShots(), 2u);
    // Channel -1 makes the mixer count all its channels.
    EXPECT_EQ(Mix_Playing(-1), 3) << "clip and both one-shots sound at once";
    RunFor(0.25f); // 0.35 s: the typing click has ended, the pour has not
    EXPECT_EQ(src.PlayingOneShots(), 1u);
    // The pour reaches 0.55 s and ends, while the looped clip goes on.
    RunFor(0.2f);
    EXPECT_EQ(src.PlayingOneShots(), 0u);
    EXPECT_TRUE(src.isPlaying());
    src.PlayOneShot("sound/pour");
    src.Stop(); // cuts the one-shots with the clip
    EXPECT_EQ(src.PlayingOneShots(), 0u);
    EXPECT_EQ(Mix_Playing(-1), 0);

    const auto& h = audio->History();
    // Only the first three events are looked at: the clip's Play and the two one-shots. Later
    // calls may add more.
    ASSERT_GE(h.size(), 3u);
    EXPECT_EQ(h[1].kind, AudioEventKind::OneShot);
    EXPECT_EQ(h[1].clip, "sound/pour");
    EXPECT_EQ(h[2].kind, AudioEventKind::OneShot);
    EXPECT_EQ(h[2].clip, "sound/typing");
    EXPECT_FLOAT_EQ(h[2].volume, 0.5f);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    auto& src = Source("videoCallAudio");
    src.clip = "sound/pour";
    src.Play();
    RunFor(0.2f);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    // The pause lasts longer than the whole clip, so a clock that still ran would have ended it.
    RunFor(1.0f);
    EXPECT_NEAR(src.time(), 0.2f, 1e-3f);
    src.UnPause();
    EXPECT_TRUE(src.isPlaying());
    // Counting goes on from 0.2 s: 0.45 s is still playing, 0.55 s is past the end.
    RunFor(0.25f);
    EXPECT_TRUE(src.isPlaying());
    RunFor(0.1f);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, MissingClipIsOneWarningAndPlaysNothing) {
    auto& src = Source("efxSound");
    src.clip = "sound/nope";
    src.Play();
    src.Play();
    src.PlayOneShot("sound/nope");
    src.PlayOneShot("../outside");
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(audio->History().empty());
    int warnings = 0;
    // The name is searched with its quotes. Two Play calls and a one-shot asked for it, yet one
    // warning is expected, so a missing clip is reported once and not at each request.
    for (const LogLine& l : Log::Lines())
        if (l.kind == LogKind::Warning && l.text.find("\"sound/nope\"") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"../outside\" is not a resource path"));
    // An empty clip is simply nothing to play.
    Log::Clear();
    src.clip = "";
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AudioTest, DeactivationStopsAndPlayOnAwakeStartsOnEnable) {
    // Within the build scope the fields can be filled in before the source is enabled; playOnAwake
    // then takes effect at EndBuild.
    engine->BeginBuild();
    auto& obj = engine->CreateObject("jingle");
    auto& src = obj.AddComponent<AudioSource>();
    src.clip = "sound/music";
    src.playOnAwake = true;
    engine->EndBuild();
    EXPECT_TRUE(src.isPlaying());
    obj.SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    src.Play(); // an inactive source cannot play
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "cannot play while inactive"));
    // Activating again starts the clip again, so playOnAwake is not limited to the first enable.
    obj.SetActive(true);
    EXPECT_TRUE(src.isPlaying());

    // The ordered kind keeps keys as they were inserted, which the comparison with an exact text
    // below depends on.
    nlohmann::ordered_json d;
    src.Describe(d);
    EXPECT_EQ(
        d.dump(),
        R"({"clip":"sound/music","state":"playing","volume":1.0,"mute":false,"loop":false,"oneShots":[]})");
    // A second source on the object, named, shows beside the first instead of over it.
    auto& beside = obj.AddComponent<AudioSource>();
    beside.name = "efx";
    beside.clip = "sound/pour";
    beside.Play();
    beside.Pause();
    // All components write into this one object. The unnamed source puts its fields at the top
    // level and the named one goes under "audio", so "paused" cannot overwrite "playing".
    d = nlohmann::ordered_json::object();
    for (const auto& c : obj.components())
        c->Describe(d);
    EXPECT_EQ(d["state"], "playing");
    EXPECT_EQ(d["audio"]["efx"]["clip"], "sound/pour");
    EXPECT_EQ(d["audio"]["efx"]["state"], "paused");
    // Stopping a paused source also ends the pause: the state becomes "stopped".
    beside.Stop();
    d = nlohmann::ordered_json::object();
    beside.Describe(d);
    EXPECT_EQ(d["audio"]["efx"]["state"], "stopped");
    engine->Destroy(obj);
    // The first source was still playing when its object was destroyed; its channel must be free
    // after one frame.
    RunFor(kFrame);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(AudioWithoutDevice, SourcesTrackTheirStateSilently) {
    Log::SetEcho(false);
    Log::Clear();
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    fs::path assets = fs::temp_directory_path() / ("quenzy-audio-silent-" + std::to_string(::getpid()));
    WriteWav(assets / "sound/ring.wav", 0.5);
    {
        Engine engine;
        AudioSystem audio(engine, assets.string());
        EXPECT_FALSE(audio.MixerOpen());
        EXPECT_TRUE(Log::Contains(LogKind::Warning, "plays silently"));
        auto& src = engine.CreateObject("videoCallAudio").AddComponent<AudioSource>();
        src.clip = "sound/ring";
        src.Play();
        src.PlayOneShot("sound/ring");
        EXPECT_TRUE(src.isPlaying());
        EXPECT_EQ(src.PlayingOneShots(), 1u);
        // With no device, the clip's end can only come from the frames: 27 of them stay short of
        // 0.5 s, and 6 more make 0.55 s.
        for (int i = 0; i < 27; ++i)
            engine.RunFrame(kFrame, false); // 0.45 s
        EXPECT_TRUE(src.isPlaying());
        for (int i = 0; i < 6; ++i)
            engine.RunFrame(kFrame, false);
        EXPECT_FALSE(src.isPlaying());
        // The Play and the one-shot are recorded although nothing could be heard.
        EXPECT_EQ(audio.History().size(), 2u);
        EXPECT_EQ(audio.OutputPeak(), 0.0f);
    }
    fs::remove_all(assets);
}

TEST_F(AudioTest, SourceDestroyedBeforeItWasCreatedLeavesTheSystem) {
    engine->BeginBuild();
    auto& obj = engine->CreateObject("prefab");
    auto& src = obj.AddComponent<AudioSource>();
    src.clip = "sound/pour";
    src.Play(); // a setup may start a sound before its scope closes
    // Neither reference may be used after this call.
    engine->Destroy(obj);
    engine->EndBuild();
    RunFor(1.0f); // advancing a freed source would read freed memory
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// A window opens the device after its first frame: what was asked to sound before then, a looped
// clip and a paused one-shot, goes to the mixer when it opens, as it stands.
TEST(AudioOpenedAfterTheFirstFrame, SoundsWhatWasAskedBeforeItOpened) {
    Log::SetEcho(false);
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    fs::path assets = fs::temp_directory_path() / ("quenzy-audio-later-" + std::to_string(::getpid()));
    WriteWav(assets / "sound/music.wav", 1.0);
    WriteWav(assets / "sound/pour.wav", 0.5);
    {
        Engine engine;
        AudioSystem audio(engine, assets.string(), AudioStart::AfterFirstFrame);
        EXPECT_TRUE(audio.OpenPending());
        auto& music = engine.CreateObject("backgroundSound").AddComponent<AudioSource>();
        music.clip = "sound/music";
        music.loop = true;
        music.Play();
        auto& efx = engine.CreateObject("efxSound").AddComponent<AudioSource>();
        efx.PlayOneShot("sound/pour");
        efx.Pause();
        engine.RunFrame(kFrame, false);
        EXPECT_FALSE(audio.MixerOpen()) << "the first frame goes without the device";
        // The mixer counts opens for the whole process, so zero also requires that systems built
        // by earlier tests have closed theirs.
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
        engine.RunFrame(kFrame, false);
        ASSERT_TRUE(audio.MixerOpen());
        EXPECT_FALSE(audio.OpenPending());
        EXPECT_EQ(Mix_Playing(music.channel()), 1);
        EXPECT_EQ(Mix_Paused(-1), 1) << "the paused one-shot waits on its channel";
        EXPECT_TRUE(music.isPlaying());
        EXPECT_FALSE(efx.isPlaying());
        // The mixer counts a paused channel as playing too, so the fall of the paused count to
        // zero is what shows that the one-shot goes on.
        efx.UnPause();
        EXPECT_EQ(Mix_Paused(-1), 0);
        EXPECT_EQ(Mix_Playing(-1), 2);
        bool heard = false;
        // Polls in real time for about 2 s at most; the music is looped and cannot run out
        // meanwhile.
        for (int i = 0; i < 200 && !heard; ++i, SDL_Delay(10))
            heard = audio.OutputPeak() > 0.2f;
        EXPECT_TRUE(heard) << "the music is mixed once the device opened";
    }
    fs::remove_all(assets);
}

// Samples handed over are not kept, so the mixer takes them at once, opening the device early.
TEST(AudioOpenedAfterTheFirstFrame, SamplesHandedOverOpenItAtOnce) {
    Log::SetEcho(false);
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Engine engine;
    AudioSystem audio(engine, fs::temp_directory_path().string(), AudioStart::AfterFirstFrame);
    // 22050 mono samples at 22050 per second make exactly 1 s, the length checked below.
    std::vector<int16_t> samples(22050, 1000);
    const AudioClip* clip = audio.AddClip("video/track", samples, 22050, 1);
    ASSERT_TRUE(clip);
    // No frame has run, so it is the handing over itself that opened the device.
    EXPECT_TRUE(audio.MixerOpen());
    EXPECT_TRUE(clip->chunk);
    EXPECT_NEAR(clip->seconds, 1.0, 1e-9);
}
