#pragma once
// Scene changes fade: each time a new scene is up, a veil in the menu's cream covers it and fades
// away over kSeconds. The veil is drawn over the new scene; it never holds a load back, so the
// loads keep their timing. It runs on unscaled time, so a paused game never keeps it on screen.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/ui/Image.h"

class SceneFade : public qz::Component {
public:
    void OnFrame() override;

    qz::Ref<qz::Image> veil; // full screen, hidden while there is nothing to fade

    static constexpr float kSeconds = 0.35f;

private:
    std::string scene_;
    float left_ = 0.0f;
};
