#include "platform/input/ScriptPointer.h"

#include "platform/input/Input.h"

namespace qz {

void ScriptPointer::Set(bool held, glm::vec2 position) {
    pendingHeld_ = held;
    position_ = position;
}

void ScriptPointer::PollEvents() {
    Input& input = Input::Get();
    input.BeginFrame();
    if (pendingHeld_) {
        input.SetPointer(*pendingHeld_, position_);
        pendingHeld_.reset();
    }
}

} // namespace qz
