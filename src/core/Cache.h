#pragma once
// Shared wait objects, one per duration, so routines that wait often don't make a new one each time.

#include <map>
#include <memory>

#include "platform/runtime/Routine.h"

class Cache {
public:
    // The wait object for `key` seconds of game time; the same object for the same value.
    static const qz::WaitSeconds& GetWFS(float key);

private:
    static std::map<float, std::unique_ptr<qz::WaitSeconds>>& Map();
};
