/*
 * Exercises the small runtime helpers on a bare Engine, without booting the game. A test creates
 * objects and components, advances simulated time with fixed frames, and checks the state that
 * results, so nothing waits on real time. The singleton's instance, the timer's owner and the wall
 * clock are static and outlive a single Engine, which is why the test that sets the clock hands it
 * back to the system at the end.
 */
#include <gtest/gtest.h>

#include "core/Cache.h"
#include "core/CutoutMask.h"
#include "core/DontDestroy.h"
#include "core/GameHelper.h"
#include "core/SingletonComponent.h"
#include "core/Timer.h"
#include "platform/runtime/WallClock.h"

using namespace qz;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// Adding 0.5 rounds to the nearest frame, so 4 seconds make 240 frames; plain truncation could
// lose one when the float quotient lands just below a whole number.
void RunFor(Engine& e, float seconds) {
    for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i)
        e.RunFrame(kFrame, false);
}
struct Owner : Component {};
// Passing itself as the template argument gives Service an instance pointer of its own.
struct Service : SingletonComponent<Service> {};
} // namespace

// Compares addresses, not values: callers asking for the same duration share one object.
TEST(Cache, OneWaitObjectPerDuration) {
    EXPECT_EQ(&Cache::GetWFS(0.2f), &Cache::GetWFS(0.2f));
    EXPECT_NE(&Cache::GetWFS(0.2f), &Cache::GetWFS(0.3f));
    EXPECT_FLOAT_EQ(Cache::GetWFS(0.3f).seconds, 0.3f);
}

// The tolerance of 0.02 is a little more than one frame (0.0167), so a task may run one frame
// late. Running on to 4 seconds would expose a task that repeats.
TEST(Timer, TasksRunOnceAfterTheirDelays) {
    Engine e;
    auto& owner = e.CreateObject("o").AddComponent<Owner>();
    std::vector<double> at;
    Timer::Schedule(owner, 1, [&] { at.push_back(e.time.time); });
    Timer::Schedule(owner, 3, [&] { at.push_back(e.time.time); });
    EXPECT_EQ(Timer::behaviour.get(), &owner);
    RunFor(e, 4);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 1.0, 0.02);
    EXPECT_NEAR(at[1], 3.0, 0.02);
}

// A scheduled task lives as a routine of its owner. It is stopped at 1 second, before it is due at
// 2, and the run goes on to 4 to show it stays cancelled.
TEST(Timer, StoppingTheOwnersRoutinesCancelsTheTask) {
    Engine e;
    auto& owner = e.CreateObject("o").AddComponent<Owner>();
    bool called = false;
    Timer::Schedule(owner, 2, [&] { called = true; });
    RunFor(e, 1);
    owner.StopAllRoutines();
    RunFor(e, 3);
    EXPECT_FALSE(called);
}

// A later instance takes its whole object with it, not just the component, and the frame in
// between lets that removal happen.
TEST(SingletonComponent, TheFirstInstanceWins) {
    Engine e;
    auto& first = e.CreateObject("first").AddComponent<Service>();
    auto& secondObject = e.CreateObject("second");
    secondObject.AddComponent<Service>();
    e.RunFrame(kFrame, false);
    EXPECT_EQ(Service::ins.get(), &first);
    EXPECT_EQ(e.Find("second"), nullptr);
    e.Destroy(first.gameObject());
    e.RunFrame(kFrame, false);
    EXPECT_FALSE(Service::ins);
    auto& third = e.CreateObject("third").AddComponent<Service>();
    EXPECT_EQ(Service::ins.get(), &third); // after the first is gone, the next takes its place
}

TEST(DontDestroy, MarkedObjectSurvivesSceneChanges) {
    Engine e;
    e.RegisterScene("A", 0, [](Engine& en) {
        en.CreateObject("kept").AddComponent<DontDestroy>();
        // Hidden before it was ever active, and a child marked under a hidden parent: both stay.
        GameObject& hidden = en.CreateObject("hidden");
        hidden.SetActive(false);
        hidden.AddComponent<DontDestroy>();
        GameObject& parent = en.CreateObject("parent");
        parent.SetActive(false);
        en.CreateObject("child", &parent).AddComponent<DontDestroy>();
        en.CreateObject("dropped");
    });
    e.RegisterScene("B", 1, [](Engine& en) { en.CreateObject("other"); });
    e.StartScene("A");
    e.LoadScene("B");
    e.RunFrame(kFrame, false);
    std::vector<std::string> roots;
    for (GameObject* o : e.roots())
        roots.push_back(o->name);
    // The mark on the child keeps its root "parent", and the child is not pulled out to become a
    // root itself. Survivors come before the objects of the new scene.
    EXPECT_EQ(roots, (std::vector<std::string>{"kept", "hidden", "parent", "other"}));
    EXPECT_FALSE(e.roots()[1]->activeSelf());
}

// The day is the second count divided by 86400 without the remainder: 1797983999 still gives
// 20809, and one second later 1797984000 gives exactly 20810.
TEST(GameHelper, DayNumberChangesAtLocalMidnight) {
    struct Case {
        const char* clock;
        int32_t seconds;
        int32_t day;
    };
    const Case cases[] = {
        {"1970-01-02T00:00:00", 86400, 1},
        {"2026-12-22T23:59:59", 1797983999, 20809},
        {"2026-12-23T00:00:00", 1797984000, 20810},
    };
    for (const Case& c : cases) {
        WallClock::Set(*WallClock::Parse(c.clock));
        EXPECT_EQ(GameHelper::CurrentTimeInSecond(), c.seconds) << c.clock;
        EXPECT_EQ(GameHelper::GetDayNow(), c.day) << c.clock;
    }
    WallClock::UseSystem();
}

// The bad texts cover an empty string, a month and a day that do not exist, a space in place of
// the T, a zone suffix and a plain word.
TEST(WallClock, RejectsTextThatIsNotALocalTime) {
    for (const char* bad : {"", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-01-01 00:00:00",
                            "2026-01-01T00:00:00Z", "tomorrow"})
        EXPECT_FALSE(WallClock::Parse(bad).has_value()) << bad;
    EXPECT_EQ(WallClock::Format(*WallClock::Parse("2024-02-29T12:34:56")), "2024-02-29T12:34:56");
}

// The not-equal comparison draws only where the stencil differs from the reference, which leaves
// the hole. The image's own material keeps comparing as always.
TEST(CutoutMask, EachMaterialIsAFreshCopyThatCutsAHole) {
    Engine e;
    auto& mask = e.CreateObject("cutout").AddComponent<CutoutMask>();
    Material first = mask.GetMaterial();
    first.SetInt("_Stencil", 9); // a change to one copy reaches neither the image nor the next copy
    Material second = mask.GetMaterial();
    EXPECT_EQ(first.StencilComp(), Material::kCompareNotEqual);
    EXPECT_EQ(second.StencilComp(), Material::kCompareNotEqual);
    EXPECT_EQ(second.GetInt("_Stencil"), 0);
    EXPECT_EQ(mask.material.StencilComp(), Material::kCompareAlways);
}
