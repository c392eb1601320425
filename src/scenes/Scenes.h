#pragma once
// The game's scenes in build order: "Loading" (0), "Main" (1), "Game" (2).

#include "platform/runtime/Engine.h"

void RegisterScenes(qz::Engine& engine);

void SetupLoadingScene(qz::Engine& engine);
void SetupMainScene(qz::Engine& engine);
void SetupGameScene(qz::Engine& engine);
