#pragma once
#include <cstdint>

enum class GameState : int32_t { MainMenu = 0, GamePlay = 1, Finish = 2 };

enum class ModeGame : int32_t {
    defaultMode = 0, // drink a ready-made drink or a saved custom drink
    diyMode = 1,     // build a new custom drink
};
