/*
 * Runs an animation state machine in which the current state is an index and its clock is a double
 * of seconds, scaled by that state's speed. Setup adds states and parameters before the
 * transitions that name them, since AddTransition asserts that both exist. Game code then sets
 * parameters, and each Advance moves the clock, tests the transitions and writes the clip's pose
 * to child objects and setters. Play and the reset on disable enter a state outside Advance and
 * raise justEntered_, so that the next Advance shows the entry pose before time moves.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/runtime/Log.h"

namespace qz {
namespace {

// Lives for the whole program, so CurrentStateName can return a reference even when there is no
// state.
const std::string kNoState;

const char* KindName(bool trigger) {
    return trigger ? "trigger" : "bool";
}

} // namespace

// --- Hooks

void Animator::OnEnable() {
    // The warning is given once per animator, however often it is enabled. Joining is tried only
    // here, so an animator enabled before a system exists stays out until it is enabled again.
    if (AnimatorSystem* s = AnimatorSystem::Current()) {
        s->Register(*this);
    } else if (!warnedNoSystem_) {
        warnedNoSystem_ = true;
        Log::Warning("animator on \"{}\" does not animate: no animator system runs", gameObject().name);
    }
}

void Animator::OnDisable() {
    if (AnimatorSystem* s = AnimatorSystem::Current()) s->Unregister(*this);
    // The reset changes the parameters and the clock but writes no pose; the animated objects keep
    // their last values until the next Advance.
    if (!keepStateOnDisable) ResetToDefaults();
}

void Animator::Describe(nlohmann::ordered_json& out) const {
    out["state"] = CurrentStateName();
}

// --- Authoring

void Animator::AddState(const std::string& name, AnimationClip clip, float speed) {
    assert(FindState(name) < 0 && "an animator state name is used twice");
    State s;
    s.name = name;
    s.clip = std::move(clip);
    s.speed = speed;
    // These three lists run parallel to the clip's tracks and are indexed by track number. They
    // are sized from `s.clip` because `clip` has been moved from by now.
    s.targets.resize(s.clip.transforms.size());
    s.missingWarned.resize(s.clip.transforms.size(), false);
    s.shownSprites.resize(s.clip.sprites.size());
    states_.push_back(std::move(s));
    if (defaultState_ < 0) {
        defaultState_ = 0;
        current_ = 0;
        time_ = 0;
        justEntered_ = true;
    }
}

void Animator::SetDefaultState(const std::string& name) {
    int i = FindState(name);
    assert(i >= 0 && "SetDefaultState names a state that was not added");
    if (i < 0) return;
    // Only an animator still at the very start of the old default follows the change. One that has
    // moved on keeps its state, and the new default counts from the next reset.
    bool atDefault = current_ == defaultState_ && time_ == 0;
    defaultState_ = i;
    if (atDefault) Enter(i, 0);
}

void Animator::AddTrigger(const std::string& name) {
    assert(!FindParam(name) && "an animator parameter name is used twice");
    params_.push_back({name, ParamKind::Trigger, false, false});
}

void Animator::AddBool(const std::string& name, bool value) {
    assert(!FindParam(name) && "an animator parameter name is used twice");
    params_.push_back({name, ParamKind::Bool, value, value});
}

void Animator::AddTransition(AnimatorTransition t) {
    assert((t.from == kAnyState || FindState(t.from) >= 0) &&
           "a transition leaves a state that was not added");
    assert(FindState(t.to) >= 0 && "a transition enters a state that was not added");
    assert(
        std::all_of(t.conditions.begin(), t.conditions.end(),
                    [this](const AnimatorCondition& c) { return ConditionTestsItsKind(c); }) &&
        "a transition tests a parameter that was not added, or a trigger as a bool, or a bool as a trigger");
    if (t.conditions.empty() && !t.hasExitTime) {
        Log::Warning(
            "animator on \"{}\": transition {} -> {} has no condition and no exit time; it is ignored",
            gameObject().name, t.from, t.to);
        return;
    }
    // Any-state transitions are tried first; keep them ahead of the others in the list.
    if (t.from == kAnyState) {
        // Inserting before the first other keeps any-state transitions in the order added: with
        // [any1, a] in the list, any2 gives [any1, any2, a].
        auto firstOther = std::find_if(transitions_.begin(), transitions_.end(),
                                       [](const AnimatorTransition& x) { return x.from != kAnyState; });
        transitions_.insert(firstOther, std::move(t));
    } else {
        transitions_.push_back(std::move(t));
    }
}

// --- Parameters

bool Animator::ConditionTestsItsKind(const AnimatorCondition& c) const {
    // IfTrue and IfFalse both count as bool tests here. ConditionsHold relies on this check having
    // been made, as it looks only at a parameter's value and not at its kind.
    const Parameter* p = FindParam(c.parameter);
    return p && (p->kind == ParamKind::Trigger) == (c.mode == ConditionMode::Trigger);
}

const Animator::Parameter* Animator::FindParam(const std::string& name) const {
    for (const Parameter& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// Lookup for the setters, which logs why it fails; `action` is the caller's name for that message.
// The const overload stays silent, so IsTriggerSet and GetBool answer false for an unknown name or
// the wrong kind.
Animator::Parameter* Animator::FindParam(const std::string& name, ParamKind kind, const char* action) {
    for (Parameter& p : params_) {
        if (p.name != name) continue;
        if (p.kind == kind) return &p;
        Log::Warning("animator on \"{}\": {} \"{}\" is a {}, not a {}", gameObject().name, action, name,
                     KindName(p.kind == ParamKind::Trigger), KindName(kind == ParamKind::Trigger));
        return nullptr;
    }
    Log::Warning("animator on \"{}\": {} \"{}\": no such parameter", gameObject().name, action, name);
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = FindParam(name, ParamKind::Trigger, "SetTrigger")) p->value = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = FindParam(name, ParamKind::Trigger, "ResetTrigger")) p->value = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const Parameter* p = FindParam(name);
    return p && p->kind == ParamKind::Trigger && p->value;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = FindParam(name, ParamKind::Bool, "SetBool")) p->value = value;
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = FindParam(name);
    return p && p->kind == ParamKind::Bool && p->value;
}

// --- States

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    int i = FindState(stateName);
    if (i < 0) {
        Log::Warning("animator on \"{}\": Play(\"{}\"): no such state", gameObject().name, stateName);
        return;
    }
    Enter(i, normalizedTime);
    // Without this the next Advance would add its dt first and skip the requested pose.
    justEntered_ = true;
}

const std::string& Animator::CurrentStateName() const {
    return current_ < 0 ? kNoState : states_[current_].name;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0;
    float length = states_[current_].clip.length;
    // Not wrapped or clamped: 3 s into a 2 s clip reads 1.5, looping or not. The 1 for a clip
    // without length lets an exit time of 1 pass at once.
    return length > 0 ? float(time_ / length) : 1.0f;
}

void Animator::Enter(int state, float normalizedTime) {
    current_ = state;
    State& s = states_[state];
    // Negative starts are raised to 0, but values above 1 are kept: 1.5 of a 4 s clip sets the
    // clock to 6 s, which ApplyPose wraps to 2 s if the clip loops and holds at 4 s otherwise.
    time_ = double(std::max(0.0f, normalizedTime)) * double(s.clip.length);
    // Entering shows every sprite track's pick again, even one the last visit left in place.
    std::fill(s.shownSprites.begin(), s.shownSprites.end(), std::string());
}

void Animator::ResetToDefaults() {
    // A trigger's initial value is false, so this also drops triggers that were set but not yet
    // consumed.
    for (Parameter& p : params_)
        p.value = p.initial;
    if (defaultState_ >= 0) {
        Enter(defaultState_, 0);
        justEntered_ = true;
    }
}

// --- The machine

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // An empty list holds, which leaves the exit time as the only test. Nothing is consumed here:
    // Advance clears triggers once the exit time has passed too, so a trigger set early waits for
    // it.
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter* p = FindParam(c.parameter);
        if (!p) return false;
        switch (c.mode) {
        case ConditionMode::Trigger:
        case ConditionMode::IfTrue:
            if (!p->value) return false;
            break;
        case ConditionMode::IfFalse:
            if (p->value) return false;
            break;
        }
    }
    return true;
}

// `before` and `now` are the normalized times on either side of this frame's step. With exitTime
// 0.75 on a loop, a step from 0.70 to 0.80 compares floor(0.05) = 0 with floor(-0.05) = -1 and
// passes; 0.80 to 0.90 gives 0 on both sides and does not. In the other cases the test stays true
// from the exit time on, so a condition that comes true later can still fire.
bool Animator::ExitTimeReached(const AnimatorTransition& t, float before, float now) const {
    if (!t.hasExitTime) return true;
    const State& s = states_[current_];
    if (s.clip.loop && t.exitTime < 1 && s.clip.length > 0) {
        // A looping state may leave each time a cycle passes that point.
        return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
    }
    return now >= t.exitTime;
}

void Animator::Advance(float dt) {
    if (current_ < 0) return;
    // Read before the clock moves, since ExitTimeReached needs both ends of the step. On an entry
    // frame the two are equal, so a loop's mid-cycle exit does not fire then.
    float before = NormalizedTime();
    if (justEntered_) {
        justEntered_ = false;
    } else {
        time_ += double(dt) * double(states_[current_].speed);
    }
    float now = NormalizedTime();

    // At most one transition a frame.
    for (const AnimatorTransition& t : transitions_) {
        bool fromAny = t.from == kAnyState;
        if (!fromAny && t.from != states_[current_].name) continue;
        int to = FindState(t.to);
        // An any-state transition also matches while its own target is current. If its bool
        // condition stays true and it may go to itself, it can restart that state every frame.
        if (fromAny && !t.canTransitionToSelf && to == current_) continue;
        if (!ConditionsHold(t) || !ExitTimeReached(t, before, now)) continue;
        for (const AnimatorCondition& c : t.conditions)
            if (c.mode == ConditionMode::Trigger)
                for (Parameter& p : params_)
                    if (p.name == c.parameter) p.value = false;
        // The new state starts at 0 and takes over no leftover time. justEntered_ stays false
        // because ApplyPose shows the entry pose in this same call, and the next Advance should
        // move the clock.
        Enter(to, 0);
        break;
    }
    ApplyPose();
}

GameObject* Animator::ResolveTarget(State& s, size_t track) {
    // A found object is kept while it lives, so a later rename or move in the tree does not change
    // the target. Once it is destroyed the path is walked again.
    if (GameObject* cached = s.targets[track].get(); cached && !cached->destroyed()) return cached;
    const std::string& path = s.clip.transforms[track].path;
    GameObject* o = &gameObject();
    size_t start = 0;
    // Takes one name per pass: "a/b" yields "a", moves start to 2, yields "b" and stops at the
    // end. An empty path skips the loop and means the animator's own object. Among children with
    // the same name the first wins.
    while (o && start < path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        GameObject* next = nullptr;
        for (GameObject* c : o->children())
            if (c->name == part) {
                next = c;
                break;
            }
        o = next;
        start = end == std::string::npos ? path.size() : end + 1;
    }
    // A miss is not cached, so a child added later is still picked up; only the warning is limited
    // to once per track.
    if (!o || o->destroyed()) {
        if (!s.missingWarned[track]) {
            s.missingWarned[track] = true;
            Log::Warning("animator on \"{}\", state \"{}\": no child \"{}\" to animate", gameObject().name,
                         s.name, path);
        }
        return nullptr;
    }
    s.targets[track] = o->SelfRef();
    return o;
}

void Animator::ApplyPose() {
    State& s = states_[current_];
    const AnimationClip& clip = s.clip;
    // Only this copy is folded into the clip; time_ keeps the running total that exit times are
    // measured on. At 5 s, a 2 s clip is sampled at 1 s if it loops and at 2 s if not.
    double t = time_;
    if (clip.length <= 0)
        t = 0;
    else if (clip.loop)
        t = std::fmod(t, double(clip.length));
    else
        t = std::min(t, double(clip.length));
    float ft = float(t);

    for (size_t i = 0; i < clip.transforms.size(); ++i) {
        const TransformTrack& track = clip.transforms[i];
        if (track.keys.empty()) continue;
        GameObject* target = ResolveTarget(s, i);
        if (!target) continue;
        glm::vec3 v = Sample(track, ft);
        if (track.property == TransformProperty::LocalPosition)
            target->transform.localPosition = v;
        else
            target->transform.localScale = v;
    }
    // Float setters are called on every frame, even with an unchanged value, unlike the sprite
    // setters below.
    for (const FloatTrack& track : clip.floats)
        if (!track.keys.empty() && track.set) track.set(Sample(track, ft));
    for (size_t i = 0; i < clip.sprites.size(); ++i) {
        const SpriteTrack& track = clip.sprites[i];
        if (track.keys.empty() || !track.set) continue;
        const std::string& pick = Sample(track, ft);
        if (pick == s.shownSprites[i]) continue;
        // Recorded before the setter runs, so if the setter re-enters this state, the clearing
        // done by Enter is what remains.
        s.shownSprites[i] = pick;
        track.set(pick);
    }
}

} // namespace qz
