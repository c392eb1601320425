#pragma once
// Keeps a pair of sound and vibration toggles showing what the player record holds: whenever the
// record's flags differ from what they last showed (a change made in the other settings view, or
// while this one was hidden), the indicators follow. Runs while its toggles are on screen.

#include "platform/runtime/Engine.h"

class SettingIndicators : public qz::Component {
public:
    void OnEnable() override;
    void OnFrame() override;

    qz::Ref<qz::GameObject> btnSound;
    qz::Ref<qz::GameObject> btnVibration;

private:
    void Follow(bool always);

    int shownSound_ = -1, shownVibration_ = -1; // -1: not shown yet
};
