#pragma once
// What a scripted play leaves behind: the scene, the world, every object (with what its
// components show: texts, pictures, fills, each audio source by name), the store, the haptics
// played, and the log: the set-up's lines, then the play's.

#include "platform/storage/Json.h"

class App;

qz::ordered_json DumpRun(App& app);
