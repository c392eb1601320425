#pragma once
// The game's key-value store for this run. The app opens the store and hands it here; the game
// reaches it through Prefs::Store().

#include "platform/storage/KeyValueStore.h"

namespace qz::Prefs {

void Use(KeyValueStore* store); // not owned; null to let go
bool HasStore();
KeyValueStore& Store();

} // namespace qz::Prefs
