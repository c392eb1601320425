// The menu scene. For now a plain title screen: the menu itself is being built.

#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

void SetupMainScene(qz::Engine& engine) {
    qz::GameObject& root = kit::Canvas(engine, "Main", 0);
    kit::AddImage(kit::Stretch(root, "background"), "ui/menu_bg");
    kit::AddLabel(kit::Rect(root, "title", kit::kTop, {0, -300}, {900, 200}), "Quenzy", 150, kit::Rgb(110, 72, 52),
                  qz::TextAnchor::MiddleCenter, true);
    kit::AddLabel(kit::Rect(root, "notice", kit::kCenter, {0, 0}, {900, 200}), "The menu is on its way.", 56,
                  kit::Rgb(110, 72, 52));
}
