/*
 * Checks the easing curves on their own, then tweens run by frames of 1/60 s: loops, delay, time
 * scale, killing and completion. A test starts a tween through a free function, keeps the handle
 * if it needs to ask or stop it, and reads the value the setter wrote. Other tests cover what a
 * tween may outlive: its owner, its slot in the system, and the routine that started it.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <string>
#include <vector>

#include "platform/anim/TweenSystem.h"
#include "platform/runtime/Log.h"

using namespace qz;

namespace {

constexpr float kFrame = EngineFixture::kFrame;

struct TweenTest : EngineFixture {
    // The tween functions take no system argument, so this member has to exist before a test
    // starts a tween; without one the call logs an error and returns an empty handle.
    TweenSystem tweens{engine};
};

// Starts a routine from its first frame, like a boot sequence does.
struct Starter : Component {
    // Must be set before the object's first frame: calling an empty std::function throws.
    std::function<Routine(Starter&)> body;
    void OnFirstActive() override { StartRoutine(body(*this)); }
};

} // namespace

TEST(Ease, CurvesRunFromZeroToOneWithTheirOwnShape) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Midpoints of the closed forms: t^2, 1-(1-t)^2, t^3, 1-(1-t)^3, 1-cos(pi t/2), ...
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::QuadIn, 0.25f},       {Ease::QuadOut, 0.75f},
        {Ease::QuadInOut, 0.5f},      {Ease::CubicIn, 0.125f},     {Ease::CubicOut, 0.875f},
        {Ease::CubicInOut, 0.5f},     {Ease::SineIn, 0.29289f},    {Ease::SineOut, 0.70711f},
        {Ease::SineInOut, 0.5f},      {Ease::BackIn, -0.08770f},   {Ease::BackOut, 1.08770f},
        {Ease::BounceOut, 0.765625f}, {Ease::BounceIn, 0.234375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(ApplyEase(c.ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(ApplyEase(c.ease, 1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.atHalf, 1e-4f);
    }
    for (Ease e :
         {Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut, Ease::BackInOut, Ease::BounceInOut}) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(ApplyEase(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(ApplyEase(e, 1.0f), 1.0f, 1e-5f);
    }
    // Elastic curves swing past their end on the way.
    EXPECT_GT(ApplyEase(Ease::ElasticOut, 0.1f), 1.0f);
    // Progress outside [0, 1] is clamped.
    EXPECT_FLOAT_EQ(ApplyEase(Ease::QuadIn, 2.0f), 1.0f);
}

TEST_F(TweenTest, LinearFillReachesHalfwayAtHalfTimeAndItsEndOnTime) {
    auto& bar = engine.CreateObject("imgProgress");
    float fill = 0;
    TweenHandle h = TweenFloatFrom(
                        &bar, [&] { return fill; }, 0.35f, 2.0f, [&](float v) { fill = v; })
                        .SetEase(Ease::Linear);
    RunFor(1.0f);
    EXPECT_NEAR(fill, 0.175f, 1e-4f);
    EXPECT_TRUE(h.IsActive());
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(fill, 0.35f);
    EXPECT_FALSE(h.IsActive());
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(fill, 0.35f);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensAndOneResumesThem) {
    auto& o = engine.CreateObject("o");
    float v = 0;
    TweenFloat(&o, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    RunFor(0.5f);
    float held = v;
    engine.time.timeScale = 0;
    // A tween running on unscaled time would have finished during these 3 s.
    RunFor(3.0f);
    EXPECT_FLOAT_EQ(v, held);
    engine.time.timeScale = 1;
    RunFor(0.25f);
    EXPECT_NEAR(v, 0.75f, 1e-4f);
}

TEST(TweenLoops, RestartOrSwingBackAndForth) {
    struct Case {
        LoopType type;
        float at;       // s after the start
        float expected; // linear 1 -> 1.1 over 0.3 s, endless
    };
    // One cycle takes 0.3 s. Yoyo at 0.55 s is 0.25 s into the way back: 1.1 - 0.1 x 0.25 / 0.3 =
    // 1.0167. Restart at 0.35 s is 0.05 s into a new cycle: 1 + 0.1 x 0.05 / 0.3 = 1.0167.
    const Case cases[] = {
        {LoopType::Yoyo, 0.15f, 1.05f},    {LoopType::Yoyo, 0.30f, 1.1f},
        {LoopType::Yoyo, 0.45f, 1.05f},    {LoopType::Yoyo, 0.55f, 1.0166f},
        {LoopType::Yoyo, 0.65f, 1.0166f},  {LoopType::Yoyo, 1.20f, 1.0f},
        {LoopType::Restart, 0.15f, 1.05f}, {LoopType::Restart, 0.35f, 1.0166f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo" : "restart") << " at " << c.at);
        Engine e;
        TweenSystem ts(e);
        auto& button = e.CreateObject("obj_buttonSpin");
        TweenScale(button, glm::vec3(1.1f), 0.3f).SetEase(Ease::Linear).SetLoops(-1, c.type);
        int n = int(c.at / kFrame + 0.5f);
        for (int i = 0; i < n; ++i)
            e.RunFrame(kFrame, false);
        EXPECT_NEAR(button.transform.localScale.x, c.expected, 1e-3f);
        EXPECT_NEAR(button.transform.localScale.z, c.expected, 1e-3f);
        EXPECT_EQ(ts.ActiveCount(), 1u);
    }
}

TEST_F(TweenTest, CompletionRunsOnceAfterTheLastLoop) {
    auto& o = engine.CreateObject("o");
    int done = 0;
    float v = 0;
    // Two cycles of 0.2 s end at 0.4 s, between the checks at 0.3 s and 0.45 s; completion belongs
    // to the whole run, not to each cycle.
    TweenFloat(&o, 0.0f, 1.0f, 0.2f, [&](float x) { v = x; }).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++done;
    });
    RunFor(0.3f);
    EXPECT_EQ(done, 0);
    RunFor(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(v, 0.0f); // two yoyo cycles end where they began
    RunFor(1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillCompletesOnlyWhenAsked) {
    auto& o = engine.CreateObject("o");
    int doneA = 0, doneB = 0;
    float a = 0, b = 0;
    TweenHandle ha = TweenFloat(&o, 0, 5, 1, [&](float x) { a = x; }).OnComplete([&] { ++doneA; });
    TweenHandle hb = TweenFloat(&o, 0, 5, 1, [&](float x) { b = x; }).OnComplete([&] { ++doneB; });
    RunFor(0.25f);
    ha.Kill();
    // Kill(true) jumps to the end value and runs the completion, while plain Kill() leaves the
    // value where it stood.
    hb.Kill(true);
    float stopped = a;
    RunFor(1.0f);
    EXPECT_EQ(doneA, 0);
    EXPECT_FLOAT_EQ(a, stopped);
    EXPECT_EQ(doneB, 1);
    EXPECT_FLOAT_EQ(b, 5.0f);
    hb.Kill(true); // an ended tween is not completed twice
    EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, AStaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    float a = 0, b = 0;
    TweenHandle old = TweenFloat(nullptr, 0, 1, 0.1f, [&](float x) { a = x; });
    RunFor(0.2f);
    EXPECT_FALSE(old.IsActive());
    TweenHandle fresh = TweenFloat(nullptr, 0, 1, 1.0f, [&](float x) { b = x; });
    // Makes sure the slot really is shared, or the rest would prove nothing. With equal indexes, a
    // handle needs more than the index to know its own tween.
    EXPECT_EQ(fresh.index(), old.index());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedWithoutTouchingIt) {
    auto& cup = engine.CreateObject("cup");
    int completions = 0;
    TweenHandle pos = TweenLocalPosition(cup, {0, -2.8f, 0}, 1.0f).OnComplete([&] { ++completions; });
    TweenHandle scale = TweenScale(cup, glm::vec3(2.0f), 1.0f).SetLoops(-1, LoopType::Yoyo);
    int calls = 0;
    TweenFloat(&cup, 0, 1, 1, [&](float) { ++calls; });
    RunFor(0.2f);
    int callsBefore = calls;
    engine.Destroy(cup);
    // The object is still in memory until the frame ends; the tweens must stop now anyway.
    pos.Kill(true);
    RunFor(1.0f);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(pos.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    auto& panel = engine.CreateObject("panel");
    TweenLocalPosition(panel, {100, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    RunFor(0.25f);
    panel.transform.localPosition = {50, 0, 0}; // moved while the tween waits
    RunFor(0.25f);
    EXPECT_NEAR(panel.transform.localPosition.x, 50.0f, 1e-3f);
    RunFor(0.5f);
    // Halfway from 50 to 100 is 75; a start value read at creation, 0, would give 50. One frame
    // moves 50 / 60 = 0.83, so the tolerance of 0.1 leaves no room for a frame lost to the delay.
    EXPECT_NEAR(panel.transform.localPosition.x, 75.0f, 0.1f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(panel.transform.localPosition.x, 100.0f);
}

TEST_F(TweenTest, TweenStartedInARoutineEndsInTheFrameAnEqualWaitEnds) {
    float fill = 0;
    float fillWhenResumed = -1;
    bool resumed = false;
    auto& gm = engine.CreateObject("GameManager");
    auto& starter = gm.AddComponent<Starter>();
    starter.body = [&](Starter&) -> Routine {
        // The inner lambda is a temporary that is gone after this statement, while the routine
        // goes on after its wait. Captures would dangle with it, so the locals come in as
        // reference parameters, which the coroutine frame keeps. The outer lambda has no co_await
        // and just hands the routine back.
        return [](float& f, float& seen, bool& done) -> Routine {
            TweenFloat(nullptr, f, 0.35f, 2.0f, [&f](float v) { f = v; }).SetEase(Ease::Linear);
            co_await WaitSeconds(2.0f);
            seen = f; // the tween phase of this frame is still to come
            done = true;
        }(fill, fillWhenResumed, resumed);
    };
    RunFor(1.0f);
    EXPECT_FALSE(resumed);
    // Stops in the very frame that resumes the routine. The fill seen there is one frame short,
    // 0.35 x 119 / 120 = 0.3471, and the tween phase brings it to 0.35 before the frame ends.
    while (!resumed)
        engine.RunFrame(kFrame, false);
    EXPECT_LT(fillWhenResumed, 0.35f);
    EXPECT_GT(fillWhenResumed, 0.34f);
    EXPECT_FLOAT_EQ(fill, 0.35f);
}

TEST_F(TweenTest, KillTweensOfEndsOnlyThatOwnersTweens) {
    auto& a = engine.CreateObject("a");
    auto& b = engine.CreateObject("b");
    TweenScale(a, glm::vec3(3.0f), 1.0f);
    TweenHandle kept = TweenScale(b, glm::vec3(3.0f), 1.0f);
    tweens.KillTweensOf(a, true);
    EXPECT_FLOAT_EQ(a.transform.localScale.x, 3.0f);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST(TweenWithoutSystem, StartIsAnErrorLineAndAnEmptyHandle) {
    Log::SetEcho(false);
    Log::Clear();
    Engine e;
    float v = 0;
    TweenHandle h = TweenFloat(nullptr, 0, 1, 1, [&](float x) { v = x; });
    // Calls on an empty handle can still be chained and do nothing, so a caller need not test it
    // first.
    h.SetEase(Ease::Linear).Kill();
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(Log::Contains(LogKind::Error, "no tween system"));
}
