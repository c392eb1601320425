#pragma once
// A task run once after a delay of game time, as a routine on its owner: it is cancelled with the
// owner's routines (stopped, destroyed or deactivated).

#include <functional>

#include "platform/runtime/Component.h"

class Timer {
public:
    using Task = std::function<void()>;

    // The owner of the most recent Schedule call.
    static qz::Ref<qz::Component> behaviour;

    static qz::RoutineHandle Schedule(qz::Component& owner, float delay, Task task);

private:
    static qz::Routine DoTask(Task task, float delay);
};
