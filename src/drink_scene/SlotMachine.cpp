#include "drink_scene/SlotMachine.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.h"
#include "audio/VibrationsManager.h"
#include "core/DataManager.h"
#include "drink_scene/IngameManager.h"
#include "drink_scene/RealWorldGravity.h"
#include "platform/anim/TweenSystem.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Wiring.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Prefs.h"

namespace {

constexpr int kReelShift = 5; // reel r starts its pictures r * 5 further on, so the reels differ

} // namespace

void SlotMachine::OnFirstActive() {
    const qz::Ref<qz::RectTransform>* strips[] = {&slot1, &slot2, &slot3};
    const int n = ReelLength();
    for (int r = 0; r < 3; ++r) {
        const qz::Ref<qz::RectTransform>& strip = *strips[r];
        if (!strip || !reelCell || n == 0) continue;
        // The list with its last picture before it and its first after it, so a turn wraps
        // without a jump and the window is full above and below the pay line.
        for (int k = -1; k <= n; ++k) {
            const int topping = listLockTopping[size_t(((k + r * kReelShift) % n + n) % n)];
            qz::GameObject& cell = qz::Instantiate(*reelCell, &strip->gameObject());
            cell.name = "cell" + std::to_string(k);
            cell.SetActive(true);
            if (auto* rect = cell.GetComponent<qz::RectTransform>())
                rect->SetAnchoredPosition({0.0f, -kCellHeight * (float(k) + 0.5f)});
            if (auto* image = cell.GetComponent<qz::Image>();
                image && topping >= 0 && size_t(topping) < toppings_sprite.size())
                image->SetSprite(toppings_sprite[size_t(topping)]);
        }
        Show(r, 0.0f);
    }
    if (drinkCountTxt && qz::Prefs::HasStore())
        drinkCountTxt->SetText("Cups drunk: " +
                               std::to_string(qz::Prefs::Store().GetInt(RealWorldGravity::sococdauong, 0)));
    if (spinCountLeftTxt) spinCountLeftTxt->SetText("1 video = 1 spin");
}

void SlotMachine::Btn_SpinWithAd() {
    if (spinning_) return;
    if (VibrationsManager::instance) VibrationsManager::instance->TriggerMediumImpact();
    qz::Ref<SlotMachine> self = SelfRef<SlotMachine>();
    auto granted = [self] {
        if (!self) return;
        const PlayerData* record = DataManager::ins ? DataManager::ins->playerData.get() : nullptr;
        const int result = record && !record->listLockTopping.empty() ? record->listLockTopping.front() : -1;
        qz::SetActive(self->obj_modeDefault, false, "obj_modeDefault");
        qz::SetActive(self->obj_blockControl, true, "obj_blockControl");
        self->Spin(result, [self, result] {
            if (!self) return;
            qz::SetActive(self->obj_blockControl, false, "obj_blockControl");
            qz::SetActive(self->obj_modeDefault, true, "obj_modeDefault");
            if (result < 0) {
                if (self->txt_ticket) self->txt_ticket->SetText("Every topping is already yours!");
                return;
            }
            if (self->img_content && size_t(result) < self->toppings_sprite.size())
                self->img_content->SetSprite(self->toppings_sprite[size_t(result)]);
            qz::SetActive(self->obj_reward, true, "obj_reward");
            if (self->ingameMgr) self->ingameMgr->HideTopingReward();
        });
    };
    auto refused = [self] {
        qz::Log::Info("slot machine: no rewarded ad watched; no spin");
        if (self && self->txt_ticket) self->txt_ticket->SetText("No video right now. Try again in a moment!");
    };
    if (AdsManager::ins)
        AdsManager::ins->ShowRewardedAd("", granted, refused);
    else
        refused();
}

void SlotMachine::Spin(int result, std::function<void()> done) {
    const int n = ReelLength();
    if (n == 0 || spinning_) return;
    spinning_ = true;
    // The stop positions: the won topping on all three reels, or three different pictures.
    const auto found = std::find(listLockTopping.begin(), listLockTopping.end(), result);
    const int p = found != listLockTopping.end() ? int(found - listLockTopping.begin()) : 0;
    if (result >= 0 && found == listLockTopping.end())
        qz::Log::Info("slot machine: topping {} is not on the reels; they stop on their first picture",
                      result);
    int* results[] = {&result1, &result2, &result3};
    const int rounds[] = {round1, round2, round3};
    for (int r = 0; r < 3; ++r) {
        *results[r] = result >= 0 ? ((p - r * kReelShift) % n + n) % n : r * 2;
        const float from = std::fmod(shown_[r], float(n));
        const float to = float(rounds[r] * n + *results[r]);
        const bool last = r == 2;
        qz::Ref<SlotMachine> self = SelfRef<SlotMachine>();
        qz::TweenFloat(&gameObject(), from, to, kFirstReelSeconds + kReelDelaySeconds * float(r),
                       [self, r](float at) {
                           if (self) self->Show(r, at);
                       })
            .SetEase(qz::Ease::CubicOut)
            .OnComplete([self, last, done] {
                if (!self || !last) return;
                self->spinning_ = false;
                if (done) done();
            });
    }
}

void SlotMachine::Btn_closeReward() {
    if (VibrationsManager::instance) VibrationsManager::instance->TriggerMediumImpact();
    qz::SetActive(obj_reward, false, "obj_reward");
}

void SlotMachine::Show(int reel, float at) {
    const qz::Ref<qz::RectTransform>* strips[] = {&slot1, &slot2, &slot3};
    const int starts[] = {startPosY_1, startPosY_2, startPosY_3};
    const int n = ReelLength();
    shown_[reel] = at;
    const qz::Ref<qz::RectTransform>& strip = *strips[reel];
    if (!strip || n == 0) return;
    strip->SetAnchoredPosition({0.0f, float(starts[reel]) + std::fmod(at, float(n)) * kCellHeight});
}
