/*
 * Manages the life of a routine's coroutine frame, logs an exception that ends it, and passes each
 * wait to the current engine.
 */
#include "platform/runtime/Routine.h"

#include <exception>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"

namespace qz {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on.
    try {
        // Rethrows the exception in flight so that the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("timed routine: ") + e.what());
    } catch (...) {
        Log::Exception("timed routine: unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

Routine::Handle Routine::Release() {
    Handle h = h_;
    // With the handle cleared the destructor frees nothing; whoever took it must destroy the
    // frame.
    h_ = nullptr;
    return h;
}

void BeginWait(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> until) {
    Engine::Current().RecordWait(h, kind, seconds, std::move(until));
}

} // namespace qz
