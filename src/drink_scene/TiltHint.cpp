#include "drink_scene/TiltHint.h"

#include "core/GameManager.h"
#include "drink_scene/IngameManager.h"
#include "drink_scene/RealWorldGravity.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/storage/Prefs.h"

void TiltHint::OnFirstActive() {
    if (hint) hint->SetActive(false);
    const bool build = GameManager::ins && GameManager::ins->modeGame == ModeGame::diyMode;
    const bool saved = GameManager::ins && GameManager::ins->isLoadDIY; // it has its own tilt hint
    if (build || saved || !qz::Prefs::HasStore() || qz::Prefs::Store().GetInt(kSeenKey, 0) != 0) return;
    state_ = State::Waiting;
}

void TiltHint::OnFrame() {
    if (state_ == State::Done || !waterPivot) return;
    const bool empty = waterPivot->realWorldGravity && waterPivot->realWorldGravity->outOfWater;
    if (state_ == State::Waiting) {
        if (waterPivot->isFilling || empty) return;
        state_ = State::Showing;
        if (hint) hint->SetActive(true);
        if (!qz::Prefs::Store().SetInt(kSeenKey, 1))
            qz::Log::Error("drink scene: could not store that the tilt hint was seen; it may show again");
        return;
    }
    // A panel open takes the player's attention: the hint steps aside until it closes.
    const IngameManager* scene = IngameManager::ins.get();
    const bool panel = scene && (scene->toppingOpen || scene->BGOpen);
    if (hint && hint->activeSelf() == panel) hint->SetActive(!panel);
    if (!panel) shown_ += engine().time.deltaTime;
    const bool sipped = scene && scene->drinking;
    if (sipped || empty || shown_ >= kLongest) {
        state_ = State::Done;
        if (hint) hint->SetActive(false);
    }
}
