/*
 * Forwards a component's requests to its object's engine, naming the component as owner, so these
 * calls need it to be attached to an object first.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace qz {

// The shared_from_this base starts fresh, since the copy gets an owner of its own. object_ and the
// lifecycle flags keep their defaults, so the copy goes through creation and start itself.
Component::Component(const Component& other)
    : std::enable_shared_from_this<Component>(), copy_(other.copy_), enabled_(other.enabled_),
      hasStepHook_(other.hasStepHook_), hasFrameHook_(other.hasFrameHook_) {}

Transform& Component::transform() const {
    return object_->transform;
}
Engine& Component::engine() const {
    return object_->engine();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Told after the flag has changed: the engine reads enabled_ to choose between OnEnable and
    // OnDisable.
    engine().ComponentEnabledChanged(*this);
}

bool Component::ActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    engine().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    engine().StopRoutinesOf(*this);
}
bool Component::IsRunning(RoutineHandle handle) const {
    return engine().IsRunning(handle);
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
    engine().Invoke(*this, name, delaySeconds, std::move(call));
}
void Component::CancelInvoke(const std::string& name) {
    engine().CancelInvoke(*this, name);
}
bool Component::IsInvoking(const std::string& name) const {
    return engine().IsInvoking(*this, name);
}

} // namespace qz
