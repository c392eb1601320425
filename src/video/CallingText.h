#pragma once
// The animated "Calling..." caption of a ringing call: the four texts in turn, half a second
// each, while its object is active. It starts again from the first text each time the object is
// shown, so every ring animates.

#include <string>

#include "platform/runtime/Engine.h"
#include "platform/ui/Label.h"

class CallingText : public qz::Component {
public:
    void OnEnable() override;
    void OnFirstActive() override;

    // Cycles the caption, one text every kStepSeconds.
    qz::Routine IE_TextAnimation();

    static constexpr float kStepSeconds = 0.5f;

    qz::Ref<qz::Label> text;
    std::string preText1 = "Calling";
    std::string preText2 = "Calling.";
    std::string preText3 = "Calling..";
    std::string preText4 = "Calling...";

private:
    bool started_ = false; // first activation has run
};
