#include "video/CallingText.h"

#include "core/Cache.h"

void CallingText::OnEnable() {
    // Routines end when the object is hidden; the next ring starts the cycle again.
    if (started_) StartRoutine(IE_TextAnimation());
}

void CallingText::OnFirstActive() {
    started_ = true;
    StartRoutine(IE_TextAnimation());
}

qz::Routine CallingText::IE_TextAnimation() {
    const qz::WaitSeconds& step = Cache::GetWFS(kStepSeconds);
    const std::string* texts[] = {&preText1, &preText2, &preText3, &preText4};
    for (size_t i = 0;; i = (i + 1) % 4) {
        if (text) text->SetText(*texts[i]);
        co_await step;
    }
}
