// The game in a window (SDL's dummy video driver), as a desktop with a touch screen or a tilt
// sensor plays it: the set-up says which source tilts the phone, and a finger is the pointer.
// Finger events go through SDL's queue, so they reach the game in the frame's event phase as a
// touch screen's do.

#include <functional>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "app/App.h"
#include "app/Dump.h"
#include "app/Script.h"
#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "drink_scene/IngameManager.h"
#include "platform/TempDir.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/FakeIioDevice.h"

namespace {

std::unique_ptr<App> OpenWindowed(const std::string& dataDir, const std::string& iioRoot,
                                  bool scripted = false) {
    qz::Log::SetEcho(false);
    qz::Log::Clear();
    qz::Input::Get().Reset();
    AppOptions o;
    o.dataDir = dataDir;
    o.window = true;
    o.vsync = false;
    o.cameras = "front,back";
    o.iioRoot = iioRoot;
    o.scripted = scripted;
    o.clock = qz::WallClock::Parse("2026-12-22T10:00:00");
    std::string error;
    std::unique_ptr<App> app = App::Create(o, &error);
    EXPECT_TRUE(app) << error;
    if (app) app->Start();
    return app;
}

bool ControllerWithAccelerometerPresent() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    bool found = false;
    for (int i = 0; i < SDL_NumJoysticks() && !found; ++i) {
        SDL_GameController* c = SDL_IsGameController(i) ? SDL_GameControllerOpen(i) : nullptr;
        found = c && SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL);
        if (c) SDL_GameControllerClose(c);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return found;
}

// Frames of the window's loop, left undrawn.
void Frames(App& app, int n) {
    for (int i = 0; i < n; ++i)
        app.engine().RunFrame(App::kHeadlessFrame, false);
}

bool FramesUntil(App& app, const std::function<bool()>& done, int most) {
    for (int i = 0; i < most && !done(); ++i)
        Frames(app, 1);
    return done();
}

// The middle of an object on the screen, as a fraction of the screen (a finger's coordinates).
glm::vec2 FingerAt(App& app, const std::string& name) {
    qz::GameObject* o = app.engine().Find(name);
    qz::RectTransform* rect = o ? o->GetComponent<qz::RectTransform>() : nullptr;
    EXPECT_TRUE(rect) << "no " << name << " on screen";
    if (!rect) return {0.5f, 0.5f};
    const auto corners = rect->CanvasCorners();
    const glm::vec2 canvas = (corners[0] + corners[2]) * 0.5f;
    return {canvas.x / 1080.0f, (1920.0f - canvas.y) / 1920.0f};
}

// A finger event, and with `mouseCopy` the mouse event SDL makes of it where its touch-to-mouse
// hint is on.
void PushFinger(Uint32 type, glm::vec2 at, bool mouseCopy = false) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 1;
    e.tfinger.x = at.x;
    e.tfinger.y = at.y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    if (!mouseCopy) return;
    SDL_Event m{};
    m.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = int(at.x * 540);
    m.button.y = int(at.y * 960);
    ASSERT_EQ(SDL_PushEvent(&m), 1) << SDL_GetError();
}

// A tap: down, a frame, up, a frame.
void TapByFinger(App& app, const std::string& name, bool mouseCopies = false) {
    const glm::vec2 at = FingerAt(app, name);
    PushFinger(SDL_FINGERDOWN, at, mouseCopies);
    Frames(app, 1);
    PushFinger(SDL_FINGERUP, at, mouseCopies);
    Frames(app, 1);
}

struct Windowed : ::testing::Test {
    void TearDown() override {
        app.reset();
        qz::Input::Get().Reset();
    }
    qz::test::TempDir data, iio;
    std::unique_ptr<App> app;
};

} // namespace

TEST_F(Windowed, TheSetupSaysWhichDeviceTiltsThePhone) {
    if (ControllerWithAccelerometerPresent())
        GTEST_SKIP() << "a real controller with an accelerometer is here";
    // No device: the keyboard.
    app = OpenWindowed(data.Path(), iio.Path());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->accelerometers().source(), qz::AccelerometerSource::KeyboardTilt);
    qz::ordered_json setup = DumpRun(*app)["setup"];
    EXPECT_NE(setup.dump().find("the keyboard tilts the phone"), std::string::npos) << setup.dump(1);
    EXPECT_NE(setup.dump().find("no game controller with an accelerometer"), std::string::npos);
    app.reset();

    // A convertible's accelerometer, lying flat face up.
    FakeIioDevice chip(iio.Path(), 1, "fake-accel", "0.00980665");
    chip.SetRaw({0, 0, 1000});
    app = OpenWindowed(data.Path(), iio.Path());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->accelerometers().source(), qz::AccelerometerSource::Iio);
    Frames(*app, 1);
    EXPECT_EQ(qz::Input::Get().acceleration, glm::vec3(0, 0, -1));
    setup = DumpRun(*app)["setup"];
    EXPECT_NE(setup.dump().find("the IIO accelerometer \\\"fake-accel\\\" tilts the phone"),
              std::string::npos)
        << setup.dump(1);
    EXPECT_EQ(setup.dump().find("keyboard"), std::string::npos);
}

TEST_F(Windowed, AFingerTapsButtonsOnceEvenWithSdlsMouseCopies) {
    app = OpenWindowed(data.Path(), iio.Path());
    ASSERT_TRUE(app);
    ASSERT_TRUE(FramesUntil(
        *app, [&] { return app->engine().ActiveSceneName() == "Main"; }, 60 * 10));
    TapByFinger(*app, "Btn_OpenPlayMode");
    Frames(*app, 40);
    ASSERT_TRUE(app->engine().Find("Btn_Next(true)") &&
                app->engine().Find("Btn_Next(true)")->activeInHierarchy());
    // A page turn is felt: one tap, one page, one haptic, though SDL's mouse copies came too.
    const size_t felt = app->haptics().Calls().size();
    TapByFinger(*app, "Btn_Next(true)", true);
    Frames(*app, 40);
    EXPECT_EQ(app->haptics().Calls().size(), felt + 1);
    EXPECT_NE(GameManager::ins->indexMilk, 0) << "the picker turned to another drink";
    TapByFinger(*app, "Btn_Drink");
    EXPECT_TRUE(FramesUntil(
        *app, [&] { return app->engine().ActiveSceneName() == "Game"; }, 120));
    EXPECT_FALSE(qz::Input::Get().pointer.held);
}

TEST_F(Windowed, AHeldFingerPoursTheMilkInTheBuilder) {
    app = OpenWindowed(data.Path(), iio.Path());
    ASSERT_TRUE(app);
    ASSERT_TRUE(FramesUntil(
        *app, [&] { return app->engine().ActiveSceneName() == "Main"; }, 60 * 10));
    for (const char* button : {"Btn_DIYMode", "btn_addDIY", "SelectMilk(2)", "Btn_OK_DIY"}) {
        TapByFinger(*app, button);
        Frames(*app, 20);
    }
    ASSERT_TRUE(FramesUntil(
        *app, [&] { return app->engine().ActiveSceneName() == "Game"; }, 120));
    ASSERT_TRUE(IngameManager::ins);
    ASSERT_EQ(IngameManager::ins->step, diyStep::step2);
    qz::Image* stream = app->engine().Find("pourStream")->GetComponent<qz::Image>();

    // A finger on the middle of the screen, slid a little while it holds.
    PushFinger(SDL_FINGERDOWN, {0.5f, 0.6f});
    Frames(*app, 2);
    EXPECT_TRUE(stream->enabled()) << "the milk pours while the finger holds";
    SDL_Event slide{};
    slide.type = SDL_FINGERMOTION;
    slide.tfinger.touchId = 7;
    slide.tfinger.fingerId = 1;
    slide.tfinger.x = 0.55f;
    slide.tfinger.y = 0.62f;
    ASSERT_EQ(SDL_PushEvent(&slide), 1);
    Frames(*app, 1);
    EXPECT_NEAR(qz::Input::Get().pointer.position.x, 0.55f * 1080, 2.0f) << "the pointer follows the finger";
    EXPECT_TRUE(qz::Input::Get().pointer.held);
    PushFinger(SDL_FINGERUP, {0.55f, 0.62f});
    Frames(*app, 1);
    EXPECT_FALSE(qz::Input::Get().pointer.held);
    EXPECT_FALSE(stream->enabled()) << "lifted, the pour stops";
    EXPECT_EQ(IngameManager::ins->step, diyStep::step2);

    PushFinger(SDL_FINGERDOWN, {0.5f, 0.6f});
    EXPECT_TRUE(FramesUntil(
        *app, [&] { return IngameManager::ins->step == diyStep::step3; }, 60 * 10))
        << "held long enough, the cup is poured full";
    PushFinger(SDL_FINGERUP, {0.5f, 0.6f});
    Frames(*app, 1);
    EXPECT_FALSE(qz::Input::Get().pointer.held);
}

TEST_F(Windowed, AScriptedPlayInAWindowTiltsFromItsSteps) {
    FakeIioDevice chip(iio.Path(), 0, "fake-accel", "0.00980665");
    chip.SetRaw({0, 1000, 0}); // upright
    app = OpenWindowed(data.Path(), iio.Path(), true);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->accelerometers().source(), qz::AccelerometerSource::Script) << "a replay is the script's";
    ASSERT_TRUE(FramesUntil(
        *app, [&] { return app->engine().ActiveSceneName() == "Main"; }, 60 * 10));
    TapByFinger(*app, "Btn_OpenPlayMode");
    Frames(*app, 30);
    TapByFinger(*app, "Btn_Drink");
    ASSERT_TRUE(FramesUntil(
        *app, [&] { return app->engine().ActiveSceneName() == "Game"; }, 120));
    std::string error;
    std::optional<Script> script = ParseScript(R"({"steps": [{"accel": [0, 1, 0]}]})", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(RunScript(*app, script->steps, "", &error)) << error;
    Frames(*app, 60 * 12); // the fill, then the tilt
    EXPECT_EQ(app->Gravity(), glm::vec2(0, 20)) << "upside down, as the script holds it";
}

// The window's first frame is shown before the sound device opens; the music the boot starts in
// the meantime sounds from the next frame on.
TEST_F(Windowed, TheMusicSoundsOnceTheFirstFrameIsShown) {
    app = OpenWindowed(data.Path(), iio.Path());
    ASSERT_TRUE(app);
    qz::AudioSystem* audio = qz::AudioSystem::Current();
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->MixerOpen());
    Frames(*app, 1);
    EXPECT_FALSE(audio->MixerOpen()) << "the first frame does not wait for the device";
    ASSERT_TRUE(SoundManager::ins);
    qz::AudioSource& music = *SoundManager::ins->backgroundSound;
    ASSERT_TRUE(FramesUntil(
        *app, [&] { return music.isPlaying(); }, 60))
        << "the boot starts the music";
    EXPECT_TRUE(audio->MixerOpen());
    EXPECT_EQ(Mix_Playing(music.channel()), 1) << "the music reaches the mixer";
}
