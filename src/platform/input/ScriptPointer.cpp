#include "platform/input/ScriptPointer.h"

#include "platform/input/Input.h"

namespace qz {

void ScriptPointer::Set(bool held, glm::vec2 position) {
    pending_.push_back({true, held, position});
    position_ = position;
}

void ScriptPointer::Move(glm::vec2 position) {
    pending_.push_back({false, false, position});
    position_ = position;
}

void ScriptPointer::PollEvents() {
    Input& input = Input::Get();
    input.BeginFrame();
    for (const Change& c : pending_)
        input.SetPointer(c.setsHeld ? c.held : input.pointer.held, c.position);
    pending_.clear();
}

} // namespace qz
