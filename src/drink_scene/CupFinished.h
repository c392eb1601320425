#pragma once
// A short moment when a cup has been drunk dry: "Cup finished!" pops up over a burst of rays and
// goes after a second and a half. The shake prompt shows beside it as the drink's rules say.

#include "drink_scene/RealWorldGravity.h"
#include "platform/runtime/Component.h"

class CupFinished : public qz::Component {
public:
    void OnFirstActive() override;
    void OnFrame() override;

    qz::Ref<qz::GameObject> badge; // hidden until a cup is finished
    qz::Ref<RealWorldGravity> realWorldGravity;

    static constexpr float kShown = 1.6f; // s
    static constexpr float kPop = 0.25f;  // s to grow in

private:
    bool wasEmpty_ = false;
    float left_ = 0.0f;
};
