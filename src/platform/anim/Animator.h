#pragma once
// An animation state machine on a scene object, authored in the scene setup: states that each
// play a clip, trigger and bool parameters, and transitions between states (or from any state)
// with conditions on the parameters and an optional exit time. A trigger stays set until a
// transition that tests it fires (which consumes it) or it is reset. Transitions are instant:
// the new state's clip drives the object from the frame the transition fires.
//
//     auto& a = panel.AddComponent<Animator>();
//     a.AddState("default", closedPose);        // the first state is the default
//     a.AddState("open", openClip);
//     a.AddTrigger("open");
//     a.AddTransition({.from = "default", .to = "open", .conditions = {{"open"}}});
//
// Clips are applied in the frame's animation phase by the AnimatorSystem.

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

namespace qz {

enum class ConditionMode {
    Trigger, // the trigger is set
    IfTrue,  // the bool is true
    IfFalse, // the bool is false
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Trigger;
};

// Source name of a transition that may leave whatever state is current.
inline constexpr const char* kAnyState = "Any State";

struct AnimatorTransition {
    std::string from; // a state name, or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions; // all must hold
    bool hasExitTime = false;                  // also wait for `exitTime` of the source state
    float exitTime = 1;                        // normalized time of the source state; 1 is its clip's end
    bool canTransitionToSelf = true;           // from kAnyState: may restart the current state
};

class Animator : public Component {
public:
    // --- Hooks
    void OnEnable() override;
    void OnDisable() override;
    // Adds "state": the current state's name.
    void Describe(nlohmann::ordered_json& out) const override;

    // --- Authoring, in the scene setup
    // The first state added is the default state. `speed` scales the clip's time.
    void AddState(const std::string& name, AnimationClip clip = {}, float speed = 1);
    void SetDefaultState(const std::string& name);
    void AddTrigger(const std::string& name);
    void AddBool(const std::string& name, bool value = false);
    // Transitions are tried in the order added, those from kAnyState before the others.
    void AddTransition(AnimatorTransition transition);

    // --- Operations
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Goes to the state at once, at `normalizedTime` of its clip; no transition is tested.
    void Play(const std::string& stateName, float normalizedTime = 0);
    // Empty while no state has been added.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    // Time in the current state over its clip's length; passes 1 while a looping clip repeats.
    // A clip of length 0 is always at 1.
    float NormalizedTime() const;

    // Advances the machine by `dt` seconds of game time and applies the current clip; called
    // once a frame by the AnimatorSystem.
    void Advance(float dt);

    // When false (the default) disabling the animator returns it to its default state and its
    // parameters to their declared values.
    bool keepStateOnDisable = false;

private:
    enum class ParamKind { Trigger, Bool };
    struct Parameter {
        std::string name;
        ParamKind kind;
        bool initial = false;
        bool value = false;
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1;
        std::vector<Ref<GameObject>> targets;  // resolved transform track paths
        std::vector<bool> missingWarned;       // per transform track
        std::vector<std::string> shownSprites; // per sprite track: last path handed to the setter
    };

    Parameter* FindParam(const std::string& name, ParamKind kind, const char* action);
    const Parameter* FindParam(const std::string& name) const;
    int FindState(const std::string& name) const;
    bool ConditionTestsItsKind(const AnimatorCondition& c) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, float before, float now) const;
    void Enter(int state, float normalizedTime);
    void ApplyPose();
    GameObject* ResolveTarget(State& s, size_t track);
    void ResetToDefaults();

    std::vector<State> states_;
    std::vector<Parameter> params_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
    int current_ = -1;
    double time_ = 0;          // s in the current state, scaled by its speed
    bool justEntered_ = false; // entered outside Advance: this frame shows its entry pose
    bool warnedNoSystem_ = false;
};

} // namespace qz
