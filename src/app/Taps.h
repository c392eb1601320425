#pragma once
#include <string>

#include "platform/runtime/Engine.h"

// Clicks the first active clickable object of that name; false when there is none.
bool Tap(qz::Engine& engine, const std::string& name);
