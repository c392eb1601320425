#include "platform/runtime/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

Engine* g_current = nullptr;
// Slack for sums of frame deltas that should land exactly on a wait's end.
constexpr double kTimeSlack = 1e-6;

} // namespace

Engine::Engine() {
    assert(!g_current && "only one Engine may exist at a time");
    g_current = this;
}

Engine::~Engine() {
    // Tear the whole game down, hooks and all, so a test can start a fresh one.
    DestroyAll();
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].coro) slots_[i].coro.destroy();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no Engine exists");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// --- Objects

GameObject& Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, name);
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&ref);
    ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return ref;
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // Marked now so the object takes no more updates; freed at the end of the frame.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (const auto& c : o->components_)
            c->destroyed_ = true;
        o->ForgetLookups();
        for (GameObject* child : o->children_)
            stack.push_back(child);
    }
    destroyQueue_.push_back(&object);
    destroyedSinceFlush_ = true;
    ++destructionsQueued_;
}

void Engine::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    component.object_->ForgetLookups();
    componentDestroyQueue_.push_back(&component);
    destroyedSinceFlush_ = true;
    ++destructionsQueued_;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    root->survivesLoad_ = true;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

void Engine::DestroyAll() {
    for (GameObject* root : std::vector<GameObject*>(roots_))
        DestroyNow(*root);
    FlushDestroyed();
}

GameObject* Engine::Find(const std::string& name) const {
    for (GameObject* o : AllObjects())
        if (o->name == name && o->activeInHierarchy_ && !o->destroyed_) return o;
    return nullptr;
}

void Engine::BeginBuild() {
    ++buildDepth_;
}

void Engine::EndBuild() {
    assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
    if (--buildDepth_ > 0) return;
    // Hooks may create more components; those are created in turn.
    while (!pendingCreate_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingCreate_);
        for (Component* c : batch)
            if (!c->destroyed_ && !c->created_ && c->object_->activeInHierarchy_) DeliverCreate(*c);
    }
}

// --- Component lifecycle

void Engine::ComponentAttached(Component& c) {
    c.OnAttach();
    components_.push_back(&c);
    if (c.hasStepHook_) stepHooks_.push_back(&c);
    if (c.hasFrameHook_) frameHooks_.push_back(&c);
    if (buildDepth_ > 0) {
        pendingCreate_.push_back(&c);
        return;
    }
    if (c.object_->activeInHierarchy_) DeliverCreate(c);
}

void Engine::DeliverCreate(Component& c) {
    c.created_ = true;
    c.OnCreate();
    if (c.ActiveAndEnabled() && !c.live_) {
        c.live_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

void Engine::ComponentActivated(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        if (buildDepth_ == 0) DeliverCreate(c);
        return;
    }
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

void Engine::ComponentDeactivated(Component& c) {
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    // Routines end with their object's deactivation; a later activation does not resume them.
    StopRoutinesOf(c);
}

void Engine::ComponentEnabledChanged(Component& c) {
    if (!c.created_ || c.destroyed_ || !c.object_->activeInHierarchy_) return;
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.push_back(&c);
    } else if (!c.enabled_ && c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

void Engine::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (c->destroyed_ || !c->live_ || c->started_) continue;
        c->started_ = true;
        c->OnFirstActive();
    }
}

// --- Scenes

void Engine::RegisterScene(const std::string& name, int buildIndex, SceneSetup setup) {
    assert(!FindScene(name) && "scene registered twice");
    scenes_.push_back({name, buildIndex, std::move(setup)});
}

const Engine::SceneEntry* Engine::FindScene(const std::string& name) const {
    for (const SceneEntry& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

void Engine::LoadScene(const std::string& name) {
    if (!FindScene(name)) {
        Log::Error("scene \"{}\" is not registered; the load is ignored", name);
        return;
    }
    pendingLoad_ = PendingLoad{name, time.frameCount};
}

void Engine::LoadSceneAsync(int buildIndex) {
    for (const SceneEntry& s : scenes_)
        if (s.buildIndex == buildIndex) {
            // Never in the frame that asked: at the end of the next one.
            pendingLoad_ = PendingLoad{s.name, time.frameCount + (inFrame_ ? 1 : 2)};
            return;
        }
    Log::Error("no scene at build index {}; the load is ignored", buildIndex);
}

void Engine::StartScene(const std::string& name) {
    pendingLoad_ = PendingLoad{name, 0};
    ApplySceneLoad();
}

void Engine::ApplySceneLoad() {
    if (!pendingLoad_ || time.frameCount < pendingLoad_->notBeforeFrame) return;
    const SceneEntry* scene = FindScene(pendingLoad_->name);
    pendingLoad_.reset();
    tapsHeld_ = false;
    if (!scene) return;
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (!root->survivesLoad_) DestroyNow(*root);
    FlushDestroyed();
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_))
        s->OnSceneUnloaded();
    activeScene_ = scene->name;
    BeginBuild();
    promised_.clear();
    scene->setup(*this);
    CheckPromises();
    EndBuild();
}

void Engine::Promise(Component& owner, const std::string& className, const std::string& field,
                     std::function<bool()> filled) {
    promised_.push_back({&owner, className + "." + field, std::move(filled)});
}

void Engine::CheckPromises() {
    unwired_.clear();
    for (const PromisedField& p : promised_) {
        // A component destroyed during the setup has nothing left to wire.
        if (p.owner->destroyed_ || p.filled()) continue;
        unwired_.push_back(p.name);
        Log::Error("scene \"{}\": {} is not wired", activeScene_, p.name);
    }
    promised_.clear();
}

// --- Destruction

void Engine::DestroyNow(GameObject& object) {
    object.destroyed_ = true;
    destroyedSinceFlush_ = true;
    object.ForgetLookups();
    for (GameObject* child : std::vector<GameObject*>(object.children_))
        DestroyNow(*child);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.destroyed_ = true;
        object.ForgetLookups();
        if (c.live_) {
            c.live_ = false;
            c.OnDisable();
        }
        if (c.created_) {
            c.created_ = false;
            c.OnDestroy();
        }
        StopRoutinesOf(c);
        std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == &c; });
    }
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    object.parent_ = nullptr;
    object.children_.clear();
}

void Engine::FlushDestroyed() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        for (GameObject* o : objects)
            DestroyNow(*o);
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            if (c->created_) {
                c->created_ = false;
                c->OnDestroy();
            }
            StopRoutinesOf(*c);
            std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == c; });
        }
        // Free the components now; their objects' lists drop them.
        for (Component* c : comps) {
            GameObject* o = c->object_;
            std::erase_if(components_, [&](Component* x) { return x == c; });
            if (c->hasStepHook_) std::erase(stepHooks_, c);
            if (c->hasFrameHook_) std::erase(frameHooks_, c);
            std::erase_if(pendingStart_, [&](Component* x) { return x == c; });
            std::erase_if(o->components_, [&](const std::shared_ptr<Component>& x) { return x.get() == c; });
            o->ForgetLookups();
        }
    }
    // Scans of every component and object, only after something was destroyed.
    if (!destroyedSinceFlush_) return;
    destroyedSinceFlush_ = false;
    std::erase_if(components_, [](Component* c) { return c->object_->destroyed_; });
    std::erase_if(stepHooks_, [](Component* c) { return c->object_->destroyed_; });
    std::erase_if(frameHooks_, [](Component* c) { return c->object_->destroyed_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    std::erase_if(pendingCreate_, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_,
                  [](const std::shared_ptr<GameObject>& o) { return o->destroyed_ && !o->parent_; });
}

// --- Systems

void Engine::AddSystem(FrameSystem* system, SystemOrder order) {
    assert(std::find(systems_.begin(), systems_.end(), system) == systems_.end() && "system added twice");
    // After every system of the same or an earlier order.
    const auto at = std::upper_bound(systemOrders_.begin(), systemOrders_.end(), order);
    const auto index = at - systemOrders_.begin();
    systemOrders_.insert(at, order);
    systems_.insert(systems_.begin() + index, system);
}

void Engine::RemoveSystem(FrameSystem* system) {
    const auto it = std::find(systems_.begin(), systems_.end(), system);
    if (it == systems_.end()) return;
    systemOrders_.erase(systemOrders_.begin() + (it - systems_.begin()));
    systems_.erase(it);
}

// --- The frame

void Engine::LimitSteps() {
    // With less than a step carried over, this much game time runs no more steps than allowed.
    const float most = float(time.maximumStepsPerFrame) * time.fixedDeltaTime;
    if (time.deltaTime <= most) return;
    const double dropped = double(time.deltaTime) - double(most);
    time.deltaTime = most;
    time.droppedTime += dropped;
    droppedSinceWarning_ += dropped;
    ++framesDroppingSinceWarning_;
    if (time.unscaledTime - lastDropWarning_ < 1.0) return;
    Log::Warning("frame: {} frames needed more than {} physics steps; {:.3f} s of game time dropped",
                 framesDroppingSinceWarning_, time.maximumStepsPerFrame, droppedSinceWarning_);
    lastDropWarning_ = time.unscaledTime;
    droppedSinceWarning_ = 0;
    framesDroppingSinceWarning_ = 0;
}

void Engine::RunFrame(float unscaledDelta, bool render) {
    inFrame_ = true;
    time.frameCount++;
    float clamped = std::clamp(unscaledDelta, 0.0f, time.maximumDeltaTime);
    time.unscaledDeltaTime = clamped;
    time.unscaledTime += clamped;
    time.deltaTime = clamped * time.timeScale;
    LimitSteps();
    time.time += time.deltaTime;

    // 1. Platform events.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->PollEvents();

    // 2. Fixed steps while the accumulator holds a whole step of game time.
    RunPendingStarts();
    fixedAccumulator_ += time.deltaTime;
    while (fixedAccumulator_ + kTimeSlack >= time.fixedDeltaTime) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        time.physicsStepCount++;
        size_t n = stepHooks_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = stepHooks_[i];
            if (c->live_ && c->started_ && !c->destroyed_) c->OnPhysicsStep();
        }
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->StepWorld(time.fixedDeltaTime);
    }

    // 3. Frame updates.
    RunPendingStarts();
    size_t n = frameHooks_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameHooks_[i];
        if (c->live_ && c->started_ && !c->destroyed_) c->OnFrame();
    }

    // 4. Timed routines and delayed calls.
    RunRoutines();
    RunInvokes();

    // 5. Tweens and animation state machines.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Animate(time.deltaTime);

    // 6. Queued destruction, then a requested scene load; then the frame's changes are kept.
    FlushDestroyed();
    ApplySceneLoad();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EndFrame();

    // 7. Drawing.
    if (render)
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->Render();
    inFrame_ = false;
}

void Engine::Deliver(void (Component::*hook)()) {
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (c->live_ && !c->destroyed_) (c->*hook)();
}

void Engine::NotifyFocus(bool focus) {
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (c->live_ && !c->destroyed_) c->OnFocus(focus);
}

void Engine::NotifyPause(bool paused) {
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
        if (c->live_ && !c->destroyed_) c->OnPause(paused);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnAppPause(paused);
}

void Engine::NotifyQuit() {
    Deliver(&Component::OnQuit);
}

// --- Routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.destroyed_ || !owner.object_->activeInHierarchy_) {
        Log::Warning("routine not started: \"{}\" is inactive", owner.object_->name);
        h.destroy();
        return {};
    }
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    RoutineSlot& slot = slots_[index];
    slot.coro = h;
    slot.owner = &owner;
    slot.stopAsked = false;
    h.promise().slot = index;
    RoutineHandle handle{index, slot.generation};
    Resume(index);
    return handle;
}

void Engine::Resume(uint32_t index) {
    Routine::Handle h = slots_[index].coro;
    slots_[index].running = true;
    h.resume();
    RoutineSlot& slot = slots_[index]; // the vector may have grown during the resume
    slot.running = false;
    if (h.done() || slot.stopAsked) FreeSlot(index);
}

void Engine::FreeSlot(uint32_t index) {
    RoutineSlot& slot = slots_[index];
    if (slot.coro) slot.coro.destroy();
    slot.coro = nullptr;
    slot.owner = nullptr;
    slot.stopAsked = false;
    slot.generation++;
    freeSlots_.push_back(index);
}

void Engine::RecordWait(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> until) {
    auto& p = h.promise();
    assert(p.slot != UINT32_MAX && "a routine must be started with StartRoutine before it waits");
    p.wait.kind = kind;
    p.wait.seconds = seconds;
    p.wait.startTime = time.time;
    p.wait.startFrame = time.frameCount;
    p.wait.until = std::move(until);
    slots_[p.slot].waitSeq = nextWaitSeq_++;
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    RoutineSlot& slot = slots_[handle.index];
    if (slot.running)
        slot.stopAsked = true;
    else
        FreeSlot(handle.index);
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        RoutineSlot& slot = slots_[i];
        if (!slot.coro || slot.owner != &owner || slot.stopAsked) continue;
        if (slot.running)
            slot.stopAsked = true;
        else
            FreeSlot(i);
    }
}

bool Engine::IsRunning(RoutineHandle handle) const {
    if (!handle.Valid() || handle.index >= slots_.size()) return false;
    const RoutineSlot& slot = slots_[handle.index];
    return slot.generation == handle.generation && slot.coro && !slot.stopAsked;
}

size_t Engine::RunningRoutineCount() const {
    size_t n = 0;
    for (const RoutineSlot& s : slots_)
        n += (s.coro && !s.stopAsked) ? 1 : 0;
    return n;
}

void Engine::RunRoutines() {
    // Kept across frames so the pass does not allocate. A wait for seconds that is not over is
    // left out: nothing in this pass moves game time.
    std::vector<DueRoutine>& due = dueRoutines_;
    due.clear();
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const RoutineSlot& s = slots_[i];
        if (!s.coro || s.running || s.stopAsked) continue;
        const WaitState& w = s.coro.promise().wait;
        if (w.startFrame >= time.frameCount) continue;
        if (w.kind == WaitKind::Seconds && time.time - w.startTime + kTimeSlack < double(w.seconds)) continue;
        due.push_back({s.waitSeq, i, s.generation});
    }
    std::sort(due.begin(), due.end(), [](const DueRoutine& a, const DueRoutine& b) { return a.seq < b.seq; });
    for (const DueRoutine& c : due) {
        RoutineSlot& s = slots_[c.index];
        // An earlier routine of this pass may have stopped this one or made it wait anew.
        if (s.generation != c.generation || !s.coro || s.stopAsked || s.waitSeq != c.seq) continue;
        WaitState& w = s.coro.promise().wait;
        bool ready = false;
        switch (w.kind) {
        case WaitKind::Seconds:
            ready = time.time - w.startTime + kTimeSlack >= double(w.seconds);
            break;
        case WaitKind::Frame:
            ready = true;
            break;
        case WaitKind::Until:
            ready = !w.until || w.until();
            break;
        case WaitKind::None:
            ready = true;
            break;
        }
        if (ready) Resume(c.index);
    }
}

void Engine::Invoke(Component& owner, const std::string& name, float delay, std::function<void()> call) {
    invokes_.push_back({&owner, name, time.time + double(delay), std::move(call)});
}

void Engine::CancelInvoke(const Component& owner, const std::string& name) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == &owner && p.name == name; });
}

bool Engine::IsInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.owner == &owner && p.name == name; });
}

void Engine::RunInvokes() {
    // Calls may schedule or cancel others; take the due ones out first, in due order.
    std::vector<PendingInvoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (time.time + kTimeSlack >= it->due) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingInvoke& a, const PendingInvoke& b) { return a.due < b.due; });
    for (PendingInvoke& p : due)
        if (!p.owner->destroyed_) p.call();
}

} // namespace qz
