#include "core/Timer.h"

#include <cassert>

qz::Ref<qz::Component> Timer::behaviour;

qz::RoutineHandle Timer::Schedule(qz::Component& owner, float delay, Task task) {
    assert(task && "Timer::Schedule needs a task");
    behaviour = owner.SelfRef<qz::Component>();
    return owner.StartRoutine(DoTask(std::move(task), delay));
}

qz::Routine Timer::DoTask(Task task, float delay) {
    co_await qz::WaitSeconds(delay); // its own wait object, not the cache
    task();
}
