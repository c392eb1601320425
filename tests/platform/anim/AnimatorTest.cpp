/*
 * Steps an animator through frames of 1/60 s and checks which state it is in and what its clips
 * write. Triggers and bools set by a test are looked at in the next frame, where a matching
 * transition changes the state; the clip of the current state then drives transforms, floats or
 * sprites. Most of the tests share one three-state panel, so a change to its transitions or timing
 * reaches them too. Warnings are read from the log, which the fixture clears before each test.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/runtime/Log.h"

using namespace qz;

namespace {

struct AnimatorTest : EngineFixture {
    // A member of the derived fixture, so the engine exists before the system and outlives it.
    AnimatorSystem animators{engine};
    void Frame() { engine.RunFrame(kFrame, false); }

    // A settings drop-down: "default" (closed), "open" slides it down, "close" slides it up.
    Animator& DropDown(GameObject& panel) {
        // Tests expect to begin in "default", the state added first. Its clip has length 0 and a
        // single key, so it pins the panel at y = 300. The empty track path means the animator's
        // own object. Nothing leaves "default" on "close", and a test below depends on that gap.
        auto& a = panel.AddComponent<Animator>();
        a.AddState(
            "default",
            {0, false, {{"", TransformProperty::LocalPosition, Interpolation::Linear, {{0, {0, 300, 0}}}}}});
        a.AddState("open", {0.25f,
                            false,
                            {{"",
                              TransformProperty::LocalPosition,
                              Interpolation::Linear,
                              {{0, {0, 300, 0}}, {0.25f, {0, 0, 0}}}}}});
        a.AddState("close", {0.25f,
                             false,
                             {{"",
                               TransformProperty::LocalPosition,
                               Interpolation::Linear,
                               {{0, {0, 0, 0}}, {0.25f, {0, 300, 0}}}}}});
        a.AddTrigger("open");
        a.AddTrigger("close");
        a.AddTransition({.from = "default", .to = "open", .conditions = {{"open"}}});
        a.AddTransition({.from = "close", .to = "open", .conditions = {{"open"}}});
        a.AddTransition({.from = "open", .to = "close", .conditions = {{"close"}}});
        return a;
    }
};

} // namespace

TEST_F(AnimatorTest, TriggersAndBoolsMoveThroughTheStates) {
    auto& viewer = engine.CreateObject("CharacterViewer");
    auto& a = DropDown(viewer);
    a.AddState("drinking");
    a.AddBool("drink");
    // A bool stays set, unlike a trigger, so while "drink" is true this transition matches in each
    // frame. canTransitionToSelf = false keeps it from entering "drinking" again and again.
    a.AddTransition({.from = kAnyState,
                     .to = "drinking",
                     .conditions = {{"drink", ConditionMode::IfTrue}},
                     .canTransitionToSelf = false});
    a.AddTransition({.from = "drinking", .to = "default", .conditions = {{"drink", ConditionMode::IfFalse}}});

    struct Step {
        const char* trigger; // fired before the frame, or null
        int setDrink;        // -1 leaves the bool
        const char* state;   // after the frame
    };
    const Step steps[] = {
        {nullptr, -1, "default"}, {"open", -1, "open"},      {"close", -1, "close"},  {"open", -1, "open"},
        {nullptr, 1, "drinking"}, {nullptr, -1, "drinking"}, {nullptr, 0, "default"}, {"open", -1, "open"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "expect " << s.state);
        if (s.trigger) a.SetTrigger(s.trigger);
        if (s.setDrink >= 0) a.SetBool("drink", s.setDrink == 1);
        Frame();
        EXPECT_EQ(a.CurrentStateName(), s.state);
        if (s.trigger) {
            EXPECT_FALSE(a.IsTriggerSet(s.trigger)) << "a fired trigger is consumed";
        }
    }
    EXPECT_FALSE(a.GetBool("drink"));
}

TEST_F(AnimatorTest, TriggerWithoutAMatchingTransitionStaysSetUntilOneFires) {
    auto& panel = engine.CreateObject("settingAnimator");
    auto& a = DropDown(panel);
    a.SetTrigger("close"); // no transition leaves "default" on "close"
    RunFor(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "default");
    EXPECT_TRUE(a.IsTriggerSet("close"));
    a.SetTrigger("open");
    // Both triggers are set now. One frame makes one step, so "open" is taken and "close" waits
    // for the next frame; a transition without an exit time does not let the clip finish first.
    Frame();
    EXPECT_EQ(a.CurrentStateName(), "open");
    // The stale "close" is consumed by the first transition that tests it.
    Frame();
    EXPECT_EQ(a.CurrentStateName(), "close");
    EXPECT_FALSE(a.IsTriggerSet("close"));

    a.SetTrigger("close");
    // Without the reset, the pending "close" would take the panel from "open" back to "close" a
    // frame later, as above.
    a.ResetTrigger("close");
    a.SetTrigger("open");
    RunFor(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "open");
}

TEST_F(AnimatorTest, ClipDrivesThePositionEveryFrameAndHoldsItsLastFrame) {
    auto& panel = engine.CreateObject("setting");
    auto& a = DropDown(panel);
    Frame();
    EXPECT_FLOAT_EQ(panel.transform.localPosition.y, 300.0f); // the default pose
    a.SetTrigger("open");
    Frame(); // enters "open" at its first frame
    EXPECT_FLOAT_EQ(panel.transform.localPosition.y, 300.0f);
    // The frame that entered the state counted as time 0, so 6/60 s of a 0.25 s clip is 0.4, and y
    // = 300 - 0.4 x 300 = 180.
    RunFor(0.1f); // 6 frames: 0.4 of the clip
    EXPECT_NEAR(panel.transform.localPosition.y, 180.0f, 1e-3f);
    EXPECT_NEAR(a.NormalizedTime(), 0.4f, 1e-4f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(panel.transform.localPosition.y, 0.0f);
    panel.transform.localPosition.y = 42; // the clip owns the property while its state plays
    Frame();
    EXPECT_FLOAT_EQ(panel.transform.localPosition.y, 0.0f);
}

TEST_F(AnimatorTest, TracksDriveChildrenFloatsAndSteppedSprites) {
    auto& root = engine.CreateObject("drink");
    auto& icon = engine.CreateObject("icon", &engine.CreateObject("content", &root));
    // The clip's setters hold references to these locals, so no frame may run after the test body
    // has returned.
    float alpha = -1;
    std::vector<std::string> sprites;
    AnimationClip clip;
    clip.length = 1.0f;
    clip.loop = true;
    // The path runs from the animator's object down and leaves out that object's own name. A Step
    // track holds a key's value until the time of the next key.
    clip.transforms = {{"content/icon",
                        TransformProperty::LocalScale,
                        Interpolation::Step,
                        {{0, glm::vec3(1)}, {0.5f, glm::vec3(2)}}}};
    clip.floats = {{[&](float v) { alpha = v; }, Interpolation::Linear, {{0, 0}, {1, 1}}}};
    clip.sprites = {{[&](const std::string& s) { sprites.push_back(s); }, {{0, "milk/1"}, {0.5f, "milk/2"}}}};
    auto& a = root.AddComponent<Animator>();
    a.AddState("idle");
    a.AddState("play", clip);
    a.AddTrigger("play");
    // canTransitionToSelf is left at its default, which lets "play" enter itself; the restart at
    // the end of the test depends on it.
    a.AddTransition({.from = kAnyState, .to = "play", .conditions = {{"play"}}});
    a.SetTrigger("play");
    Frame();
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(icon.transform.localScale.x, 1.0f);
    EXPECT_NEAR(alpha, 0.25f, 1e-3f);
    RunFor(0.5f); // 0.75 s: past the step
    EXPECT_FLOAT_EQ(icon.transform.localScale.x, 2.0f);
    EXPECT_NEAR(alpha, 0.75f, 1e-3f);
    RunFor(0.5f); // 1.25 s: looped round
    EXPECT_FLOAT_EQ(icon.transform.localScale.x, 1.0f);
    EXPECT_NEAR(alpha, 0.25f, 1e-3f);
    // The sprite setter hears each change once, not every frame.
    EXPECT_EQ(sprites, (std::vector<std::string>{"milk/1", "milk/2", "milk/1"}));
    // A trigger from any state restarts the state it is in.
    a.SetTrigger("play");
    Frame();
    EXPECT_NEAR(a.NormalizedTime(), 0.0f, 1e-6f);
    EXPECT_EQ(sprites.back(), "milk/1");
}

TEST_F(AnimatorTest, ExitTimeReturnsAOneShotStateToIdle) {
    auto& notice = engine.CreateObject("noti_cantDIY");
    auto& a = notice.AddComponent<Animator>();
    a.AddState("idle");
    a.AddState("play", {0.5f,
                        false,
                        {{"",
                          TransformProperty::LocalScale,
                          Interpolation::Linear,
                          {{0, glm::vec3(1)}, {0.5f, glm::vec3(1.5f)}}}}});
    a.AddTrigger("play");
    a.AddTransition({.from = "idle", .to = "play", .conditions = {{"play"}}});
    // With no conditions, the exit time alone lets the transition go. It counts in clip lengths: 1
    // is 0.5 s here, so the state is still "play" at 0.4 s and "idle" by 0.6 s.
    a.AddTransition({.from = "play", .to = "idle", .hasExitTime = true, .exitTime = 1});
    a.SetTrigger("play");
    Frame();
    RunFor(0.4f);
    EXPECT_EQ(a.CurrentStateName(), "play");
    RunFor(0.2f);
    EXPECT_EQ(a.CurrentStateName(), "idle");
}

TEST_F(AnimatorTest, ExitTimeBeforeTheEndOfALoopWaitsForThatPointOfACycle) {
    auto& o = engine.CreateObject("o");
    auto& a = o.AddComponent<Animator>();
    a.AddState("spin", {1.0f, true, {}});
    a.AddState("stop");
    a.AddBool("done");
    a.AddTransition({.from = "spin",
                     .to = "stop",
                     .conditions = {{"done", ConditionMode::IfTrue}},
                     .hasExitTime = true,
                     .exitTime = 0.5f});
    // Exit points lie at 0.5 s, 1.5 s and so on. The bool turns true at 0.75 s, the check at 1.25
    // s finds no point crossed since, and 1.55 s is past the second.
    RunFor(0.75f);
    a.SetBool("done", true); // past this cycle's exit point: wait for the next one
    RunFor(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "spin");
    RunFor(0.3f); // 1.55 s
    EXPECT_EQ(a.CurrentStateName(), "stop");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndDisablingReturnsToDefaults) {
    auto& panel = engine.CreateObject("setting");
    auto& a = DropDown(panel);
    a.SetTrigger("open");
    RunFor(0.5f);
    a.Play("default");
    EXPECT_EQ(a.CurrentStateName(), "default");
    Frame();
    EXPECT_FLOAT_EQ(panel.transform.localPosition.y, 300.0f);

    a.Play("open", 1.0f);
    // No frame runs between this trigger and the checks, so switching the panel off and on is what
    // brings back "default" and clears "close".
    a.SetTrigger("close");
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_EQ(a.CurrentStateName(), "default");
    EXPECT_FALSE(a.IsTriggerSet("close"));

    nlohmann::ordered_json out;
    a.Describe(out);
    EXPECT_EQ(out["state"], "default");
}

TEST_F(AnimatorTest, UnknownNamesAreWarningsAndChangeNothing) {
    auto& panel = engine.CreateObject("setting");
    auto& a = DropDown(panel);
    a.SetTrigger("opne");
    // If this call set the trigger all the same, the next frame would leave "default".
    a.SetBool("open", true); // a trigger, not a bool
    a.Play("missing");
    Frame();
    EXPECT_EQ(a.CurrentStateName(), "default");
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"opne\": no such parameter"));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"open\" is a trigger"));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "Play(\"missing\")"));
}

TEST_F(AnimatorTest, DestroyedAnimatorLeavesTheSystem) {
    auto& a = engine.CreateObject("a");
    DropDown(a);
    auto& b = engine.CreateObject("b");
    DropDown(b);
    Frame();
    EXPECT_EQ(animators.Count(), 2u);
    engine.Destroy(a);
    // The count is read after a frame has followed Destroy(). The last Frame() would reach the
    // destroyed animator if the system still listed it.
    Frame();
    EXPECT_EQ(animators.Count(), 1u);
    Frame();
}
