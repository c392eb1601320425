#pragma once
// The loading screen: a progress bar filled in timed steps and an animated caption.

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class LoadingScreen : public qz::Component {
public:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;

    // Tweens the bar from where it is to `to` over `time` seconds of game time, linearly. Returns
    // at once; a running fill tween goes on.
    void SetPercent(float to, float time);
    void Close();

    static qz::Ref<LoadingScreen> ins;
    qz::Ref<qz::Image> imgProgress; // the bar; its fill amount is the progress, 0..1
    qz::Ref<qz::Label> text;        // the caption

private:
    qz::Routine IE_TextAnimation();
};
