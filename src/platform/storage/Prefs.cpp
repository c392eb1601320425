/*
 * Holds one process-wide pointer that Use replaces and Store dereferences, so Use must first
 * supply a non-null store.
 */
#include "platform/storage/Prefs.h"

#include <cassert>

namespace qz::Prefs {
namespace {
KeyValueStore* g_store = nullptr;
}

void Use(KeyValueStore* store) {
    g_store = store;
}
bool HasStore() {
    return g_store != nullptr;
}

KeyValueStore& Store() {
    assert(g_store && "the key-value store is opened by the app before the game runs");
    return *g_store;
}

} // namespace qz::Prefs
