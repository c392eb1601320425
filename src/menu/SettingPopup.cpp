#include "menu/SettingPopup.h"

#include "audio/VibrationsManager.h"
#include "menu/SettingToggles.h"

void SettingPopup::OnEnable() {
    SettingToggles::ShowFromRecord(btnSound, btnVibration);
}

void SettingPopup::Btn_btnSound() {
    SettingToggles::ToggleSound(btnSound);
}

void SettingPopup::Btn_vibration() {
    SettingToggles::ToggleVibration(btnVibration);
}

void SettingPopup::Btn_Close() {
    if (VibrationsManager::instance) VibrationsManager::instance->TriggerMediumImpact();
    gameObject().SetActive(false);
}
