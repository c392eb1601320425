#include "platform/runtime/RunTimeLibrary.h"

#include <dlfcn.h>

namespace qz {

void* OpenRunTimeLibrary(const std::string& file, const std::string& what, std::string& error) {
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = what + " cannot be loaded: " + (why ? why : "?");
    }
    return library;
}

void* RunTimeCall(void* library, const char* name) {
    return dlsym(library, name);
}

} // namespace qz
