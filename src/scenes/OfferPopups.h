#pragma once
// The drink scene's popups for unlocks: the offer of a locked topping or background (a tap on a
// lock marker opens it), the "get one spin" popup with its slot machine behind the spin button,
// and the won topping. Wired into IngameManager's fields.

#include "drink_scene/IngameManager.h"

// Needs `scene.listBtnTopping`, `listBtnBG` and `obj_buttonSpin` wired: their lock markers and
// the spin button get their taps here.
void BuildOfferPopups(qz::GameObject& root, IngameManager& scene);
