#pragma once
// System libraries opened when first needed rather than at the start, so the start resolves
// fewer of them. Each stays open for the run: what it starts (threads, types) may outlive any use.

#include <string>

namespace qz {

// The library's handle, or null with `error` saying, in `what`'s name, why it cannot be loaded.
void* OpenRunTimeLibrary(const std::string& file, const std::string& what, std::string& error);

// The library's call `name`, or null where it has none.
void* RunTimeCall(void* library, const char* name);

// `into` set to the library's call `name`, typed as its header declares it; false where it has none.
template <class F> bool TakeRunTimeCall(void* library, const char* name, F& into) {
    into = reinterpret_cast<F>(RunTimeCall(library, name));
    return into != nullptr;
}

} // namespace qz
