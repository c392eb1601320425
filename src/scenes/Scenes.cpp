/*
 * Ties each scene's name and build index to the function that sets it up.
 */
#include "scenes/Scenes.h"

#include "core/Constant.h"

void RegisterScenes(qz::Engine& engine) {
    engine.RegisterScene(Constant::SceneLoading, 0, SetupLoadingScene);
    engine.RegisterScene(Constant::SceneMain, 1, SetupMainScene);
    engine.RegisterScene(Constant::SceneGame, 2, SetupGameScene);
}
