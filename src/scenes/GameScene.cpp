// The drink scene. For now a plain screen: the drink itself is being built.

#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

void SetupGameScene(qz::Engine& engine) {
    qz::GameObject& root = kit::Canvas(engine, "Game", 0);
    kit::AddImage(kit::Stretch(root, "background"), "milk/0");
    kit::AddLabel(kit::Rect(root, "notice", kit::kCenter, {0, 0}, {900, 200}), "The drink is on its way.", 56,
                  kit::Rgb(110, 72, 52));
}
