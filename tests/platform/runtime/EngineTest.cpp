/*
 * Engine is driven by hand: each RunFrame gets a chosen delta, so game time advances by exact
 * amounts however fast the machine is. Small components and systems write their hooks, ticks and
 * phases into journals or counters, which the tests compare with the expected order. Destruction
 * and scene loads are queued, so those tests run a frame before they look at the result. The same
 * clock drives fixed steps, routine waits and delayed calls, which is why many expectations are
 * simple frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"

using namespace qz;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records its hooks into a shared journal.
struct Probe : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    // Without a journal nothing is noted, so tests that only count steps or frames can leave it
    // unset.
    void Note(const char* what) {
        if (journal) journal->push_back(id + ":" + what);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstActive() override { Note("first"); }
    void OnPhysicsStep() override { ++steps; }
    void OnFrame() override { ++frames; }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    int steps = 0;
    int frames = 0;
};

// Rounds to the nearest whole frame, so the time run may differ slightly from the time asked for.
// At 60 frames a second, 0.49 s is 29.4 and runs 29 frames, while 0.98 s is 58.8 and runs 59.
void RunFor(Engine& e, float seconds, float dt = kFrame) {
    int n = int(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i)
        e.RunFrame(dt, false);
}

} // namespace

TEST(Engine, LifecycleRunsInOrderAndBuildScopeDefersHooks) {
    std::vector<std::string> j; // outlives the engine, whose teardown still writes to it
    Engine e;
    // Inside the build scope AddComponent returns before any hook has run, which leaves room to
    // fill in journal and id.
    e.BeginBuild();
    auto& o = e.CreateObject("a");
    auto& p = o.AddComponent<Probe>();
    p.journal = &j; // wired before OnCreate, as a scene setup does
    p.id = "a";
    EXPECT_TRUE(j.empty());
    e.EndBuild();
    EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:enable"}));
    e.RunFrame(kFrame, false);
    EXPECT_EQ(j.back(), "a:first");
    EXPECT_EQ(p.frames, 1);
    // Deactivation writes the disable entry, so the later Destroy adds only the destroy entry and
    // no second disable.
    o.SetActive(false);
    e.RunFrame(kFrame, false);
    EXPECT_EQ(p.frames, 1);
    e.Destroy(o);
    e.RunFrame(kFrame, false);
    EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:enable", "a:first", "a:disable", "a:destroy"}));
}

TEST(Engine, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
    std::vector<std::string> j; // outlives the engine, whose teardown still writes to it
    Engine e;
    e.BeginBuild();
    auto& parent = e.CreateObject("parent");
    auto& child = e.CreateObject("child", &parent);
    auto& p = child.AddComponent<Probe>();
    p.journal = &j;
    p.id = "c";
    // The child's own flag stays on; the inactive parent alone keeps EndBuild from creating its
    // component.
    parent.SetActive(false);
    e.EndBuild();
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // Both hooks run inside this call, without waiting for a frame.
    parent.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c:create", "c:enable"}));
    EXPECT_EQ(child.Path(), "parent/child");
}

TEST(Engine, WeakReferenceEmptiesAtTheEndOfTheFrame) {
    Engine e;
    auto& o = e.CreateObject("x");
    Ref<GameObject> ref = o.SelfRef();
    e.Destroy(o);
    EXPECT_TRUE(ref); // destruction is queued
    e.RunFrame(kFrame, false);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(Engine, FixedStepsFollowGameTimeAndTheDeltaIsClamped) {
    Engine e;
    auto& p = e.CreateObject("p").AddComponent<Probe>();
    RunFor(e, 1.0f);
    // Sixty frames cover one second and give 50 steps, so a fixed step is 0.02 s.
    EXPECT_EQ(p.steps, 50);
    EXPECT_NEAR(e.time.time, 1.0, 1e-4);
    // Frames still run at scale zero, but neither game time nor the step count moves.
    e.time.timeScale = 0;
    RunFor(e, 1.0f);
    EXPECT_EQ(p.steps, 50);
    EXPECT_NEAR(e.time.time, 1.0, 1e-4);
    e.time.timeScale = 1;
    // Lifts the step cap out of the way so that only the clamp on the delta is at work.
    e.time.maximumStepsPerFrame = 100;
    e.RunFrame(5.0f, false); // a stall counts as a third of a second
    EXPECT_FLOAT_EQ(e.time.deltaTime, 1.0f / 3.0f);
    // A third of a second holds 16 whole steps of 0.02 s, so 50 becomes 66; the rest is too short
    // for another step.
    EXPECT_EQ(p.steps, 66);
}

TEST(Engine, AFrameRunsAtMostThreeStepsAndWarnsOnceASecondWhileItDropsTime) {
    Engine e;
    auto& p = e.CreateObject("p").AddComponent<Probe>();
    RunFor(e, 1.0f);
    ASSERT_EQ(p.steps, 50);
    // The log is shared and may already hold lines, so only those added from here on are counted.
    const size_t logged = Log::Lines().size();
    auto dropWarnings = [&] {
        int n = 0;
        for (size_t i = logged; i < Log::Lines().size(); ++i)
            if (Log::Lines()[i].text.find("time dropped") != std::string::npos) ++n;
        return n;
    };

    // Frames of 0.1 s: three steps each, the game clock advances 0.06 s a frame.
    for (int i = 0; i < 5; ++i)
        e.RunFrame(0.1f, false);
    // Five frames of three steps add 15 to the 50.
    EXPECT_EQ(p.steps, 65);
    EXPECT_FLOAT_EQ(e.time.deltaTime, 0.06f);
    EXPECT_NEAR(e.time.time, 1.3, 1e-4);
    // Each frame takes in 0.1 s and plays 0.06 s, so 0.04 s is dropped, five times over.
    EXPECT_NEAR(e.time.droppedTime, 0.2, 1e-5);
    EXPECT_EQ(dropWarnings(), 1); // half a second of overload: one warning
    for (int i = 0; i < 6; ++i)
        e.RunFrame(0.1f, false);
    // Eleven heavy frames make 1.1 s of frame time but only 0.66 s of game time, so the gap
    // between warnings is not measured on the slowed game clock.
    EXPECT_EQ(dropWarnings(), 2); // a second after the first
    EXPECT_EQ(p.steps, 83);

    // Back to light frames: nothing more is dropped or said.
    RunFor(e, 2.0f);
    // Two seconds at 0.02 s a step add 100 to 83, so the dropped time is never caught up later.
    EXPECT_EQ(p.steps, 183);
    EXPECT_EQ(dropWarnings(), 2);
    // Eleven frames at 0.04 s each; the light frames add nothing.
    EXPECT_NEAR(e.time.droppedTime, 0.44, 1e-5);
}

namespace {

struct Runner : Component {
    std::vector<std::string> log;
    // Goes through each kind of wait in turn and logs after each, so the log shows how far the
    // routine has come.
    Routine Steps() {
        log.push_back("start");
        co_await WaitSeconds(0.5f);
        log.push_back("after 0.5");
        co_await NextFrame();
        log.push_back("next frame");
        co_await WaitUntil([this] { return go; });
        log.push_back("go");
    }
    // The name is taken by value because the coroutine keeps its own copy across the wait; a
    // reference to the caller's temporary would dangle by the time it is logged.
    Routine Tag(std::string name, float wait) {
        co_await WaitSeconds(wait);
        log.push_back(name);
    }
    // Never ends by itself. Each resume adds one tick, so ticks shows whether the routine is still
    // being run.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    bool go = false;
    int ticks = 0;
};

} // namespace

TEST(Routines, WaitForGameTimeFramesAndConditions) {
    Engine e;
    auto& r = e.CreateObject("r").AddComponent<Runner>();
    RoutineHandle h = r.StartRoutine(r.Steps());
    EXPECT_EQ(r.log, (std::vector<std::string>{"start"})); // runs up to its first wait
    // Runs 29 frames, about 0.483 s, just short of the wait; the single frame after it reaches 0.5
    // s.
    RunFor(e, 0.49f);
    EXPECT_EQ(r.log.size(), 1u);
    e.RunFrame(kFrame, false);
    EXPECT_EQ(r.log.size(), 2u);
    e.RunFrame(kFrame, false);
    EXPECT_EQ(r.log.back(), "next frame");
    RunFor(e, 1.0f);
    // A second of frames has passed with the condition still false, and the routine stays alive
    // waiting on it.
    EXPECT_TRUE(r.IsRunning(h));
    r.go = true;
    e.RunFrame(kFrame, false);
    EXPECT_EQ(r.log.back(), "go");
    EXPECT_FALSE(r.IsRunning(h));
}

TEST(Routines, TimeScaleZeroHoldsAWait) {
    Engine e;
    auto& r = e.CreateObject("r").AddComponent<Runner>();
    r.StartRoutine(r.Tag("done", 2.0f));
    RunFor(e, 1.0f);
    e.time.timeScale = 0;
    RunFor(e, 5.0f);
    EXPECT_TRUE(r.log.empty());
    e.time.timeScale = 1;
    // With 60 frames counted before the pause, these 59 make 119 of the 120 that two seconds need.
    // The next call runs two more and crosses the line.
    RunFor(e, 0.98f);
    EXPECT_TRUE(r.log.empty());
    RunFor(e, 0.04f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"done"}));
}

TEST(Routines, ResumeInTheOrderTheyBeganToWait) {
    Engine e;
    auto& r = e.CreateObject("r").AddComponent<Runner>();
    // Both waits end in the same frame, and the names run against the alphabet, so only the
    // starting order can give b before a.
    r.StartRoutine(r.Tag("b", 0.1f));
    r.StartRoutine(r.Tag("a", 0.1f));
    RunFor(e, 0.2f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"b", "a"}));
}

TEST(Routines, EndWithStopDeactivationOrDestruction) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*end)(Engine&, Runner&, RoutineHandle);
    };
    const Case cases[] = {
        {"stop one", [](Engine&, Runner& r, RoutineHandle h) { r.StopRoutine(h); }},
        {"stop all", [](Engine&, Runner& r, RoutineHandle) { r.StopAllRoutines(); }},
        {"deactivate", [](Engine&, Runner& r, RoutineHandle) { r.gameObject().SetActive(false); }},
        {"destroy", [](Engine& e, Runner& r, RoutineHandle) { e.Destroy(r.gameObject()); }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh engine, so the routine count at the end speaks for that case
        // alone.
        Engine e;
        auto& r = e.CreateObject("r").AddComponent<Runner>();
        RoutineHandle h = r.StartRoutine(r.Forever());
        RunFor(e, 0.1f);
        int before = r.ticks;
        c.end(e, r, h);
        for (int i = 0; i < 5; ++i)
            e.RunFrame(kFrame, false);
        EXPECT_EQ(e.RunningRoutineCount(), 0u) << c.name;
        // Once destroyed, the component is gone after the frames above, so r must not be read in
        // that case.
        if (std::string(c.name) != "destroy") {
            // One extra tick is tolerated; a routine that was still running would have added five.
            EXPECT_LE(r.ticks, before + 1) << c.name;
            // This matters for the deactivated case; in the two stop cases the object is active
            // already.
            r.gameObject().SetActive(true);
            e.RunFrame(kFrame, false);
            EXPECT_LE(r.ticks, before + 1) << c.name << ": reactivation must not resume";
        }
    }
}

TEST(Routines, DisablingOnlyTheComponentKeepsItsRoutines) {
    Engine e;
    auto& r = e.CreateObject("r").AddComponent<Runner>();
    r.StartRoutine(r.Forever());
    r.SetEnabled(false);
    RunFor(e, 0.1f);
    // Starting gives one tick and 0.1 s gives six frames, so a routine that keeps running reaches
    // seven, while one stopped by SetEnabled would stay at one.
    EXPECT_GT(r.ticks, 5);
}

TEST(Scenes, LoadsReplaceTheSceneAndKeepSurvivors) {
    Engine e;
    int mainBuilt = 0;
    e.RegisterScene("Loading", 0, [](Engine& en) {
        en.CreateObject("loadingThing");
        auto& keeper = en.CreateObject("keeper");
        keeper.AddComponent<Runner>();
        en.DontDestroyOnLoad(keeper);
    });
    // The builder runs again on every load of the scene, and mainBuilt counts those runs.
    e.RegisterScene("Main", 1, [&](Engine& en) {
        ++mainBuilt;
        en.CreateObject("menu");
    });
    e.StartScene("Loading");
    EXPECT_EQ(e.ActiveSceneName(), "Loading");
    // This pointer is used again after the load, which is valid only because its object was marked
    // to survive.
    auto* runner = e.Find("keeper")->GetComponent<Runner>();
    runner->StartRoutine(runner->Forever());

    // The number is the one Main was registered with.
    e.LoadSceneAsync(1);
    e.RunFrame(kFrame, false);
    EXPECT_EQ(e.ActiveSceneName(), "Loading"); // asynchronous: a frame or more later
    e.RunFrame(kFrame, false);
    EXPECT_EQ(e.ActiveSceneName(), "Main");
    EXPECT_EQ(mainBuilt, 1);
    EXPECT_EQ(e.Find("loadingThing"), nullptr);
    ASSERT_NE(e.Find("keeper"), nullptr);
    int ticks = runner->ticks;
    e.RunFrame(kFrame, false);
    EXPECT_EQ(runner->ticks, ticks + 1); // a routine on a survivor keeps running

    e.LoadScene("Main"); // by name: at the end of this frame
    e.RunFrame(kFrame, false);
    // Loading the scene that is already active builds it anew.
    EXPECT_EQ(mainBuilt, 2);
    EXPECT_NE(e.Find("menu"), nullptr);
}

TEST(Engine, DelayedCallsRunOnceAndEndWithTheirOwner) {
    Engine e;
    auto& r = e.CreateObject("r").AddComponent<Runner>();
    int calls = 0;
    r.Invoke("Ping", 0.5f, [&] { ++calls; });
    EXPECT_TRUE(r.IsInvoking("Ping"));
    // Runs twice the delay, so a call that repeated would show up as a second count.
    RunFor(e, 1.0f);
    EXPECT_EQ(calls, 1);
    r.Invoke("Ping", 0.5f, [&] { ++calls; });
    r.CancelInvoke("Ping");
    RunFor(e, 1.0f);
    EXPECT_EQ(calls, 1);
    r.Invoke("Ping", 0.5f, [&] { ++calls; });
    // The call is still pending here; destroying its owner drops it along with the object.
    e.Destroy(r.gameObject());
    RunFor(e, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(Engine, FindAndHierarchyOrder) {
    Engine e;
    auto& a = e.CreateObject("a");
    e.CreateObject("b", &a);
    auto& c = e.CreateObject("c");
    e.CreateObject("b", &c);
    std::vector<std::string> paths;
    for (GameObject* o : e.AllObjects())
        paths.push_back(o->Path());
    // Parents come before their children and siblings keep creation order, so a's whole branch is
    // listed before c.
    EXPECT_EQ(paths, (std::vector<std::string>{"a", "a/b", "c", "c/b"}));
    a.SetActive(false);
    EXPECT_EQ(e.Find("b")->Path(), "c/b"); // only active objects are found
}

namespace {

// Notes each phase it takes part in.
struct PhaseProbe : FrameSystem {
    // Not checked for null by the phases below, so it must be set before a frame runs.
    std::vector<std::string>* journal = nullptr;
    std::string id;
    void PollEvents() override { journal->push_back(id + ":events"); }
    void StepWorld(float) override { journal->push_back(id + ":step"); }
    void Animate(float) override { journal->push_back(id + ":animate"); }
    void Render() override { journal->push_back(id + ":render"); }
};

} // namespace

TEST(Engine, SystemsRunInTheDeclaredOrderWhateverOrderTheyJoinedIn) {
    Engine e;
    std::vector<std::string> journal;
    PhaseProbe render, tweens, ui, input, physics, lateUi;
    struct Joining {
        PhaseProbe* probe;
        const char* id;
        SystemOrder order;
    };
    // Joined back to front, and a second UI system after the first.
    for (const Joining& j :
         {Joining{&render, "render", SystemOrder::Render}, Joining{&tweens, "tweens", SystemOrder::Tweens},
          Joining{&ui, "ui", SystemOrder::Ui}, Joining{&physics, "physics", SystemOrder::Physics},
          Joining{&input, "input", SystemOrder::WindowEvents}, Joining{&lateUi, "ui2", SystemOrder::Ui}}) {
        j.probe->journal = &journal;
        j.probe->id = j.id;
        e.AddSystem(j.probe, j.order);
    }
    // A delta of 0.02 s is exactly one fixed step, and passing true includes the render phase, so
    // each of the four phases appears once for each system.
    e.RunFrame(0.02f, true);
    const std::vector<std::string> phases{"events", "step", "animate", "render"};
    const std::vector<std::string> order{"input", "ui", "ui2", "physics", "tweens", "render"};
    std::vector<std::string> expected;
    // The phase is the outer loop: all six systems finish one phase before the first of them
    // begins the next.
    for (const std::string& phase : phases)
        for (const std::string& id : order)
            expected.push_back(id + ":" + phase);
    EXPECT_EQ(journal, expected);

    // A system that leaves takes its place with it; one that joins again goes by its order.
    e.RemoveSystem(&ui);
    // Equal orders go by time of joining, so ui now comes after ui2, yet still before physics.
    e.AddSystem(&ui, SystemOrder::Ui);
    journal.clear();
    // With no time to play there is no step, and passing false leaves out the render phase.
    // "render:events" is still expected, as it is the render system taking part in the events
    // phase.
    e.RunFrame(0.0f, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"input:events", "ui2:events", "ui:events", "physics:events",
                                                 "tweens:events", "render:events", "input:animate",
                                                 "ui2:animate", "ui:animate", "physics:animate",
                                                 "tweens:animate", "render:animate"}));
}
