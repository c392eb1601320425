#include "core/LoadingScreen.h"

#include "platform/anim/TweenSystem.h"

qz::Ref<LoadingScreen> LoadingScreen::ins;

void LoadingScreen::OnCreate() {
    ins = SelfRef<LoadingScreen>();
    if (imgProgress) imgProgress->fillAmount = 0;
}

void LoadingScreen::OnFirstActive() {
    StartRoutine(IE_TextAnimation());
}

void LoadingScreen::OnDestroy() {
    StopAllRoutines();
}

void LoadingScreen::SetPercent(float to, float time) {
    qz::Image* bar = imgProgress.get();
    if (!bar) return;
    qz::Ref<qz::Image> target = imgProgress;
    qz::TweenFloat(&bar->gameObject(), bar->fillAmount, to, time, [target](float v) {
        if (qz::Image* img = target.get()) img->fillAmount = v;
    }).SetEase(qz::Ease::Linear);
}

void LoadingScreen::Close() {
    gameObject().SetActive(false);
}

qz::Routine LoadingScreen::IE_TextAnimation() {
    // Round and round until the screen closes (the routine ends with its object).
    for (;;) {
        text->SetText("LOADING.");
        co_await qz::WaitSeconds(0.3f);
        text->SetText("LOADING..");
        co_await qz::WaitSeconds(0.3f);
        text->SetText("LOADING..");
        co_await qz::WaitSeconds(0.3f);
    }
}
