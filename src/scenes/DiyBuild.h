#pragma once
// The drink scene's build mode: the panels of the four steps with their hints (pour, toppings,
// shake, the finished drink with its effect and the done button), the exit button, and the rear
// camera behind the drink. Wired into IngameManager's fields.

#include "drink_scene/IngameManager.h"

// Builds the step panels and the exit button on the scene's UI canvas `root`.
void BuildDiySteps(qz::GameObject& root, IngameManager& scene);
// The rear camera in the scene's background picture `scene.BG`.
void BuildPhoneCamera(IngameManager& scene);
