#pragma once
// The milk falling into the cup in the pour step: its image shows the stream of the chosen milk
// ("pour/<milk>") while the player holds a finger on the screen, and hides when the finger lifts.
// It lives in the pour step's panel, so it goes with that step.

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"

class PourStream : public qz::Component {
public:
    void OnEnable() override; // takes the milk's picture
    void OnFrame() override;

    qz::Ref<qz::Image> stream;
};
