#pragma once
// On each background button: a click on the button of its first child shows background `id`
// (the picture "Bg/" + (id + 1)) through IngameManager::Btn_ChangeBG.

#include "platform/runtime/Engine.h"

class Btn_ChangeBG : public qz::Component {
public:
    void OnFirstActive() override;

    int id = 0; // set in the scene
};
