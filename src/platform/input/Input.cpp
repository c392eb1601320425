#include "platform/input/Input.h"

namespace qz {

Input& Input::Get() {
    static Input input;
    return input;
}

} // namespace qz
