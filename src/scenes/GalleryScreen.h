#pragma once
// The menu's DIY screen: the gallery of saved custom drinks (BG1) and the milk selection that
// starts a new one (BG2), wired into UIManager's DIY fields.

#include "menu/UIManager.h"
#include "platform/runtime/GameObject.h"

// Builds the screen "DIY_mode" under `root`, hidden, and sets `ui.DIY_mode`.
qz::GameObject& BuildGalleryScreen(qz::GameObject& root, UIManager& ui);
