#pragma once
// The long-lived service managers, created in the loading scene and kept for the whole run.

#include "platform/runtime/Engine.h"

void AddServiceManagers(qz::Engine& engine);
