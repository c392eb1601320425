#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/input/KeyboardTilt.h"

using namespace qz;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

SDL_KeyboardEvent Key(SDL_Keycode sym, bool repeat = false) {
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.state = SDL_PRESSED;
    e.repeat = repeat ? 1 : 0;
    e.keysym.sym = sym;
    return e;
}

float Angle(glm::vec3 a, glm::vec3 b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

// A tilt fed by a test: held arrows are a field, the mouse stands still unless moved.
struct FedTilt {
    KeyboardTilt tilt;
    KeyboardTilt::HeldArrows held;
    glm::vec2 mouse{100.0f, 100.0f};
    bool rightButton = false;
    FedTilt() {
        tilt.readArrows = [this] { return held; };
        tilt.readMouse = [this] { return mouse; };
        tilt.readRightButton = [this] { return rightButton; };
    }
};

// The shake detector's rule: a frame counts when the reading is 2 g or more away from an average
// that takes in 1/60 of each new reading.
int CountShakeFrames(const std::vector<glm::vec3>& readings) {
    glm::vec3 lowPass = readings.front();
    int count = 0;
    for (const glm::vec3& a : readings) {
        lowPass += (a - lowPass) * (1.0f / 60.0f);
        const glm::vec3 d = a - lowPass;
        if (glm::dot(d, d) >= 4.0f) ++count;
    }
    return count;
}

int LongestRunOfJumps(const std::vector<glm::vec3>& readings, float moreThan) {
    int best = 0, run = 0;
    for (size_t i = 1; i < readings.size(); ++i) {
        run = glm::length(readings[i] - readings[i - 1]) > moreThan ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

struct TiltCase {
    const char* name;
    KeyboardTilt::HeldArrows held;
    bool upsideDown;
    glm::vec3 target;
};

void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardTiltTargets : public ::testing::TestWithParam<TiltCase> {};

} // namespace

TEST_P(KeyboardTiltTargets, ReachesTheTargetSmoothlyAsAUnitVector) {
    const TiltCase& c = GetParam();
    FedTilt f;
    if (c.upsideDown) {
        f.tilt.OnKey(Key(SDLK_u));
        for (int i = 0; i < 120; ++i)
            f.tilt.Read(kFrame); // settle upside down first
    }
    f.held = c.held;
    glm::vec3 previous = f.tilt.Read(0.0f);
    const float quarterTurnTime = 0.5f * glm::pi<float>() / KeyboardTilt::kTiltSpeed;
    for (int i = 1; i <= 120; ++i) {
        const glm::vec3 r = f.tilt.Read(kFrame);
        ASSERT_NEAR(glm::length(r), 1.0f, 1e-5f) << "frame " << i;
        // Each angle moves at most kTiltSpeed·dt, so the reading turns by at most √2 of that.
        ASSERT_LE(Angle(previous, r), 1.4143f * KeyboardTilt::kTiltSpeed * kFrame + 1e-4f) << "frame " << i;
        if (i == int(0.8f * quarterTurnTime / kFrame) && Angle(previous, c.target) > 0.01f) {
            EXPECT_GT(Angle(r, c.target), 0.05f) << "a quarter turn takes about " << quarterTurnTime << " s";
        }
        previous = r;
    }
    EXPECT_NEAR(previous.x, c.target.x, 1e-4f);
    EXPECT_NEAR(previous.y, c.target.y, 1e-4f);
    EXPECT_NEAR(previous.z, c.target.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    KeyboardTilt, KeyboardTiltTargets,
    ::testing::Values(TiltCase{"Upright", {}, false, {0, -1, 0}},
                      TiltCase{"Left", {.left = true}, false, {-1, 0, 0}},
                      TiltCase{"Right", {.right = true}, false, {1, 0, 0}},
                      TiltCase{"UpTopEdgeAway", {.up = true}, false, {0, 0, -1}},
                      TiltCase{"DownTopEdgeToward", {.down = true}, false, {0, 0, 1}},
                      TiltCase{"LeftAndRightCancel", {.left = true, .right = true}, false, {0, -1, 0}},
                      TiltCase{"UpsideDown", {}, true, {0, 1, 0}},
                      TiltCase{"UpsideDownThenLeft", {.left = true}, true, {-1, 0, 0}},
                      TiltCase{"UpsideDownThenRight", {.right = true}, true, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<TiltCase>& param) { return std::string(param.param.name); });

// An arrow ramps up: the longer it is held, the further the phone tilts; let go, it comes back.
TEST(KeyboardTilt, AShortPressTiltsALittleAndHoldingTiltsFurther) {
    struct Case {
        float seconds;
        float atLeast, atMost; // degrees of roll when the arrow is let go
    };
    for (const Case c : {Case{0.15f, 1, 6}, Case{0.5f, 12, 25}, Case{1.0f, 35, 60}, Case{2.0f, 89.9f, 90}}) {
        FedTilt f;
        f.held.right = true;
        for (int i = 0; i < int(c.seconds * 60); ++i)
            f.tilt.Read(kFrame);
        const float degrees = glm::degrees(f.tilt.roll());
        EXPECT_GE(degrees, c.atLeast) << "held " << c.seconds << " s";
        EXPECT_LE(degrees, c.atMost) << "held " << c.seconds << " s";
        f.held.right = false;
        for (int i = 0; i < 60; ++i)
            f.tilt.Read(kFrame);
        EXPECT_NEAR(f.tilt.roll(), 0.0f, 1e-5f) << "back at rest";
    }
}

// Dragging with the right button tilts from the pose at the press; across is roll, up is pitch.
TEST(KeyboardTilt, RightButtonDragTilts) {
    FedTilt f;
    f.tilt.Read(kFrame);
    f.mouse = {400, 500};
    f.tilt.Read(kFrame); // moving without the button does nothing
    EXPECT_NEAR(f.tilt.roll(), 0.0f, 1e-6f);
    f.rightButton = true;
    f.tilt.Read(kFrame);
    f.mouse = {400 + 100, 500};
    for (int i = 0; i < 30; ++i)
        f.tilt.Read(kFrame);
    EXPECT_NEAR(f.tilt.roll(), 100 * KeyboardTilt::kDragPerPixel, 1e-4f);
    f.mouse = {400 + 100, 500 - 50};
    for (int i = 0; i < 30; ++i)
        f.tilt.Read(kFrame);
    EXPECT_NEAR(f.tilt.pitch(), 50 * KeyboardTilt::kDragPerPixel, 1e-4f);
    f.rightButton = false;
    for (int i = 0; i < 60; ++i)
        f.tilt.Read(kFrame);
    EXPECT_NEAR(f.tilt.roll(), 0.0f, 1e-5f);
    EXPECT_NEAR(f.tilt.pitch(), 0.0f, 1e-5f);
}

TEST(KeyboardTilt, UTurnsThePhoneOverAndBackAndIgnoresKeyRepeat) {
    FedTilt f;
    f.tilt.OnKey(Key(SDLK_u));
    f.tilt.OnKey(Key(SDLK_u, true)); // the key held down
    glm::vec3 r{};
    for (int i = 0; i < 120; ++i)
        r = f.tilt.Read(kFrame);
    EXPECT_NEAR(r.y, 1.0f, 1e-4f);
    f.tilt.OnKey(Key(SDLK_u));
    for (int i = 0; i < 120; ++i)
        r = f.tilt.Read(kFrame);
    EXPECT_NEAR(r.y, -1.0f, 1e-4f);
}

TEST(KeyboardTilt, ShakeKeysGiveABurstTheShakeDetectorCounts) {
    for (SDL_Keycode key : {SDLK_s, SDLK_SPACE}) {
        FedTilt f;
        std::vector<glm::vec3> readings;
        for (int i = 0; i < 30; ++i)
            readings.push_back(f.tilt.Read(kFrame));
        f.tilt.OnKey(Key(key));
        EXPECT_TRUE(f.tilt.shaking());
        for (int i = 0; i < 30; ++i)
            readings.push_back(f.tilt.Read(kFrame));
        EXPECT_GE(LongestRunOfJumps(readings, 2.0f), 6) << "key " << key;
        const int shakeFrames = CountShakeFrames(readings);
        EXPECT_GE(shakeFrames, 6) << "enough for a refill";
        EXPECT_LE(shakeFrames, KeyboardTilt::kShakeFrames);
        EXPECT_FALSE(f.tilt.shaking());
        EXPECT_NEAR(readings.back().y, -1.0f, 1e-5f) << "back to rest after the burst";
    }
}

TEST(KeyboardTilt, HeldShakeKeyKeepsShakingThroughKeyRepeat) {
    FedTilt f;
    std::vector<glm::vec3> readings{f.tilt.Read(kFrame)};
    f.tilt.OnKey(Key(SDLK_s));
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 4) f.tilt.OnKey(Key(SDLK_s, true));
        readings.push_back(f.tilt.Read(kFrame));
    }
    EXPECT_GE(CountShakeFrames(readings), 21) << "enough to mix a drink being built";
}

TEST(KeyboardTilt, HardMouseShakeStartsABurstAndOrdinaryMovesDoNot) {
    struct MouseCase {
        const char* name;
        float stroke; // pixels per frame
        bool reverse; // back and forth, or always the same way
        bool shakes;
    };
    for (const MouseCase& c :
         {MouseCase{"hard shake", 60.0f, true, true}, MouseCase{"gentle wiggle", 5.0f, true, false},
          MouseCase{"fast sweep one way", 80.0f, false, false}}) {
        FedTilt f;
        std::vector<glm::vec3> readings;
        for (int i = 0; i < 30; ++i) {
            f.mouse.x += (c.reverse && i % 2 == 1) ? -c.stroke : c.stroke;
            readings.push_back(f.tilt.Read(kFrame));
        }
        EXPECT_EQ(LongestRunOfJumps(readings, 2.0f) >= 6, c.shakes) << c.name;
    }
}

TEST(KeyboardTilt, HToggesTheHelp) {
    FedTilt f;
    EXPECT_FALSE(f.tilt.helpVisible);
    f.tilt.OnKey(Key(SDLK_h));
    EXPECT_TRUE(f.tilt.helpVisible);
    f.tilt.OnKey(Key(SDLK_h, true));
    EXPECT_TRUE(f.tilt.helpVisible) << "holding H does not flicker the help";
    f.tilt.OnKey(Key(SDLK_h));
    EXPECT_FALSE(f.tilt.helpVisible);
    // Every key the tilt answers to is named in the help.
    std::string all;
    for (const std::string& line : KeyboardTilt::HelpLines())
        all += line + "\n";
    for (const char* key : {"Left", "Right", "Up", "Down", "U:", "S / Space", "mouse", "Right drag", "H:"})
        EXPECT_NE(all.find(key), std::string::npos) << key;
}
