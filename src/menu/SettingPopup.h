#pragma once
// The settings popup: the same sound and vibration buttons as the menu's drop-down, in a panel
// of their own, and a close button.

#include "platform/runtime/Engine.h"

class SettingPopup : public qz::Component {
public:
    // Sets both indicators from the player record (vibration first, then sound), each time the
    // popup shows, so a change made in the drop-down meanwhile is not shown stale.
    void OnEnable() override;

    void Btn_btnSound();
    void Btn_vibration();
    // Hides the popup.
    void Btn_Close();

    qz::Ref<qz::GameObject> btnSound;     // children: on-indicator, off-indicator
    qz::Ref<qz::GameObject> btnVibration; // children: on-indicator, off-indicator
};
