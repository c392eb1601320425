#include "menu/SettingIndicators.h"

#include "core/DataManager.h"
#include "menu/SettingToggles.h"

void SettingIndicators::OnEnable() {
    Follow(true);
}

void SettingIndicators::OnFrame() {
    Follow(false);
}

void SettingIndicators::Follow(bool always) {
    if (!DataManager::ins || !DataManager::ins->playerData) return;
    const PlayerData& record = *DataManager::ins->playerData;
    if (always || int(record.isMusic) != shownSound_) SettingToggles::ShowIndicator(btnSound, record.isMusic);
    if (always || int(record.isVibrate) != shownVibration_)
        SettingToggles::ShowIndicator(btnVibration, record.isVibrate);
    shownSound_ = int(record.isMusic);
    shownVibration_ = int(record.isVibrate);
}
