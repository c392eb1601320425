#pragma once
// The runtime: scene objects and their components, the scene registry, game time, timed
// routines and the frame. One Engine is current at a time (Engine::Current()); a test builds a
// fresh one for each game it plays.
//
// One frame (RunFrame):
//   1. platform events            systems' PollEvents
//   2. fixed steps of 0.02 s      OnPhysicsStep, then systems' StepWorld (world step, triggers);
//                                 at most Time::maximumStepsPerFrame, the rest of the time dropped
//   3. frame updates              OnFrame of every active component
//   4. timed routines             those whose wait is over, in the order they began to wait;
//                                 delayed calls that are due
//   5. tweens and animators       systems' Animate
//   6. destruction, scene load    queued destruction; a requested scene load; then systems'
//                                 EndFrame (what the frame changed is kept)
//   7. render                     systems' Render, when a frame is to be drawn

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Routine.h"

namespace qz {

// Game time of the current frame.
struct Time {
    double time = 0;                      // game time since start, s (scaled)
    double unscaledTime = 0;              // real (or virtual) time since start, s
    float deltaTime = 0;                  // this frame's game time, s
    float unscaledDeltaTime = 0;          // this frame's clamped unscaled time, s
    float timeScale = 1;                  // 0 stops everything that runs on game time
    float fixedDeltaTime = 0.02f;         // one physics step, s of game time
    float maximumDeltaTime = 1.0f / 3.0f; // a frame's delta is clamped to this
    // A frame runs at most this many fixed steps; game time past them is dropped (the game runs
    // slower than the clock), so a frame whose steps cost more than a step's time cannot make the
    // next frame run still more of them.
    int maximumStepsPerFrame = 3;
    double droppedTime = 0;       // game time dropped so, s, since start
    int64_t frameCount = 0;       // frames begun since start
    int64_t physicsStepCount = 0; // fixed steps run since start
};

// A platform piece that takes part in the frame (physics, input, tweens, drawing).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void PollEvents() {}
    virtual void StepWorld(float /*dt*/) {}
    virtual void Animate(float /*dt*/) {}
    // Every frame, once its changes are all made and before it is drawn.
    virtual void EndFrame() {}
    virtual void Render() {}
    // The app went to the background (true) or came back (false), after the components heard it.
    virtual void OnAppPause(bool /*paused*/) {}
    // Called after a scene's objects are gone and before the next scene's setup runs.
    virtual void OnSceneUnloaded() {}
};

// Where a platform piece runs within each phase of the frame. In every phase the systems run in
// this declared order, whatever order they joined in: the frame's input is in before the tilt is
// read and before the UI reacts to the pointer; a recorder sees the whole input; tweens move
// before animators; drawing comes last.
enum class SystemOrder {
    WindowEvents,  // the window's events: pointer, keys, focus, quit
    ScriptPointer, // a headless run's pointer
    Accelerometer, // the tilt, once the frame's keys are in
    Recorder,      // reads what the input pieces wrote this frame
    Ui,            // pointer events on the UI
    Physics,       // the world step and its triggers
    Audio,         // sources follow their objects and the time scale
    Tweens,
    Animators,
    Mediation,      // the ad networks' answers
    ServiceAnswers, // the other services' delayed answers, then the services that take them:
    Analytics,
    PermissionPrompts, // the player's answers to the device's permission prompts
    Notifications,     // local notifications that fall due
    SystemNotifier,    // and the system's copies of them (the desktop's, the browser's)
    Store,             // what the frame changed, written at its end
    Render,
};

using SceneSetup = std::function<void(Engine&)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine components run under; set by the constructor, cleared by the destructor.
    static Engine& Current();
    static bool HasCurrent();

    Time time;

    // --- Objects
    // Creates an active object at the end of `parent`'s children (a root when null).
    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Queues the object (and its children) for destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Counts the Destroy calls that queued something: until it moves, no component has been
    // marked destroyed while it still takes part (enabled, on an active object).
    uint64_t destructionsQueued() const { return destructionsQueued_; }
    void DontDestroyOnLoad(GameObject& object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object in hierarchy order, roots first, then depth first.
    std::vector<GameObject*> AllObjects() const;
    // Destroys every object now, hooks and all (the end of a run; systems must still exist).
    void DestroyAll();
    // First active object with that name, in hierarchy order.
    GameObject* Find(const std::string& name) const;

    // While a build scope is open, new components get OnCreate/OnEnable only when it closes,
    // so a scene setup or a prefab can wire fields first.
    void BeginBuild();
    void EndBuild();

    // --- Wiring checked
    // `owner` promises that its scene's setup fills `field` (a scene reference); `filled` says
    // whether it is. Once the setup has run, each promised field still empty is an error naming
    // the class and the field. Use qz::Promise (Wiring.h) rather than this.
    void Promise(Component& owner, const std::string& className, const std::string& field,
                 std::function<bool()> filled);
    // What the last scene's check found empty, as "<class>.<field>".
    const std::vector<std::string>& unwiredFields() const { return unwired_; }

    // --- Scenes
    void RegisterScene(const std::string& name, int buildIndex, SceneSetup setup);
    // Takes effect at the end of this frame.
    void LoadScene(const std::string& name);
    // Takes effect at the end of the next frame.
    void LoadSceneAsync(int buildIndex);
    // Runs a scene's setup right now (the start scene).
    void StartScene(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool SceneLoadPending() const { return pendingLoad_.has_value(); }
    // Taps are ignored from the moment a scene change is committed until the next scene is up, so
    // a button that changes the scene acts once. A pending load holds them; a change that waits a
    // frame before it loads holds them itself with HoldTapsUntilLoad.
    void HoldTapsUntilLoad() { tapsHeld_ = true; }
    bool TapsHeld() const { return tapsHeld_ || pendingLoad_.has_value(); }

    // --- Platform pieces
    // Joins the frame at `order`; systems of one order run in the order they joined.
    void AddSystem(FrameSystem* system, SystemOrder order);
    void RemoveSystem(FrameSystem* system);

    // --- The frame
    void RunFrame(float unscaledDelta, bool render);
    void NotifyFocus(bool focus);
    void NotifyPause(bool paused);
    void NotifyQuit();

    // --- Routines (used by Component)
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningRoutineCount() const;
    void Invoke(Component& owner, const std::string& name, float delay, std::function<void()> call);
    void CancelInvoke(const Component& owner, const std::string& name);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    // Called by a routine's await: records what it waits for.
    void RecordWait(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> until);

    // --- Internal, for GameObject and Component
    void ComponentAttached(Component& c);
    void ComponentActivated(Component& c);   // object became active in the hierarchy
    void ComponentDeactivated(Component& c); // object became inactive in the hierarchy
    void ComponentEnabledChanged(Component& c);

private:
    friend class GameObject;
    // Holds the frame's game time to what Time::maximumStepsPerFrame steps cover; warns at most
    // once a second while frames drop time.
    void LimitSteps();
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneSetup setup;
    };
    struct RoutineSlot {
        Routine::Handle coro = nullptr;
        Component* owner = nullptr;
        uint32_t generation = 0;
        uint64_t waitSeq = 0;   // order in which the current wait began
        bool running = false;   // inside resume right now
        bool stopAsked = false; // stopped while running; destroyed when it next suspends
    };
    struct PendingInvoke {
        Component* owner;
        std::string name;
        double due;
        std::function<void()> call;
    };
    struct DueRoutine {
        uint64_t seq;
        uint32_t index;
        uint32_t generation;
    };
    struct PendingLoad {
        std::string name;
        int64_t notBeforeFrame;
    };

    void RunPendingStarts();
    void RunRoutines();
    void RunInvokes();
    void FlushDestroyed();
    void ApplySceneLoad();
    void Resume(uint32_t index);
    void FreeSlot(uint32_t index);
    void DestroyNow(GameObject& object);
    void DeliverCreate(Component& c);
    void Deliver(void (Component::*hook)());
    const SceneEntry* FindScene(const std::string& name) const;

    std::vector<std::shared_ptr<GameObject>> objects_; // owns every object, creation order
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_; // live components, creation order
    // Those of components_ whose class has its own OnPhysicsStep / OnFrame, in the same order;
    // the frame visits only these (a few dozen of a thousand).
    std::vector<Component*> stepHooks_;
    std::vector<Component*> frameHooks_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingCreate_; // attached during a build scope
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool destroyedSinceFlush_ = false; // an object or component was marked since the last flush
    uint64_t destructionsQueued_ = 0;
    int buildDepth_ = 0;

    struct PromisedField {
        Component* owner;
        std::string name; // "<class>.<field>"
        std::function<bool()> filled;
    };
    void CheckPromises();
    std::vector<PromisedField> promised_; // by the setup running now
    std::vector<std::string> unwired_;

    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    std::optional<PendingLoad> pendingLoad_;
    bool tapsHeld_ = false;

    std::vector<FrameSystem*> systems_;     // sorted by their SystemOrder
    std::vector<SystemOrder> systemOrders_; // systems_' orders, index for index
    double fixedAccumulator_ = 0;
    // Time dropped since the last warning about it, and when that warning was (unscaled time).
    double droppedSinceWarning_ = 0;
    int framesDroppingSinceWarning_ = 0;
    double lastDropWarning_ = -1e9;
    bool inFrame_ = false;

    std::vector<RoutineSlot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextWaitSeq_ = 1;
    std::vector<DueRoutine> dueRoutines_; // RunRoutines' list, kept for its capacity
    std::vector<PendingInvoke> invokes_;
};

} // namespace qz
