/*
 * Makes class names readable for messages, and switches objects on or off through references that
 * may be empty.
 */
#include "platform/runtime/Wiring.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

#include "platform/runtime/Log.h"

namespace qz {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool SetActive(const Ref<GameObject>& object, bool active, std::string_view field) {
    if (!object) {
        Log::Warning("{} is not wired; it cannot be {}", field, active ? "shown" : "hidden");
        return false;
    }
    object->SetActive(active);
    return true;
}

} // namespace qz
