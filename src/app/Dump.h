#pragma once
// What a scripted play leaves behind: the scene, the world, every object, the store and the log.

#include "platform/storage/Json.h"

class App;

qz::ordered_json DumpRun(App& app);
