#pragma once
// Behaviour of a scene object. Derived classes override the hooks named after what happens;
// the engine calls them in the frame order (see Engine.h).

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

namespace qz {

class Collider;
class Engine;
class GameObject;
struct Transform;

// Component must be the first base of a component class (a Ref to it and to its class then share
// one address, which prefab copies rely on).
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // A prefab copy: the enabled flag and the class's hooks, not attached to any object yet. A
    // class's copy constructor copies its fields; one holding runtime state copies its settings.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // --- Hooks, in the order they run
    // Once, as the component joins its object, active or not; before any field is wired. For
    // markers that must hold on an object created hidden.
    virtual void OnAttach() {}
    virtual void OnCreate() {} // once, when the object is first active
    virtual void OnEnable() {}
    virtual void OnFirstActive() {} // once, before the first physics step or frame update
    virtual void OnPhysicsStep() {} // every fixed step of 0.02 s game time
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    virtual void OnFrame() {}
    virtual void OnFocus(bool) {}
    virtual void OnPause(bool) {}
    virtual void OnQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Adds what a scripted-play dump shows of this component ("text", "sprite", "fill", ...).
    virtual void Describe(nlohmann::ordered_json&) const {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool ActiveAndEnabled() const;

    // --- Timed routines owned by this component
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // --- Delayed calls by name; they end with the component like routines do
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    template <class T> Ref<T> SelfRef() { return Ref<T>(std::static_pointer_cast<T>(shared_from_this())); }

private:
    friend class Engine;
    friend class GameObject;
    friend GameObject& Instantiate(const GameObject& original, GameObject* parent);
    // Makes a copy of a component of this one's class; null for a class that cannot be copied.
    std::shared_ptr<Component> (*copy_)(const Component&) = nullptr;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;   // OnCreate has run
    bool started_ = false;   // OnFirstActive has run
    bool live_ = false;      // OnEnable delivered and not yet OnDisable
    bool destroyed_ = false; // queued for destruction
    // Its class has its own OnPhysicsStep / OnFrame: only those are called each step and frame.
    bool hasStepHook_ = true;
    bool hasFrameHook_ = true;
};

} // namespace qz
