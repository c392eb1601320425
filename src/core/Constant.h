#pragma once
// Names shared by the core and the menu.

namespace Constant {

// Scenes.
inline constexpr const char* SceneLoading = "Loading";
inline constexpr const char* SceneMain = "Main";
inline constexpr const char* SceneGame = "Game";

// Animator triggers of the drink picker.
inline constexpr const char* play = "play";
inline constexpr const char* left = "left";
inline constexpr const char* right = "right";

} // namespace Constant

namespace Data {
inline constexpr const char* DAILY_REWARD_TIME = "daily_reward_time";
}
