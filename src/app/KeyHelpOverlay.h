#pragma once
// The keyboard's tilt keys in a small panel over every scene, shown while the player toggles it
// with H (window runs with the keyboard as the tilt).

#include "platform/input/KeyboardTilt.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Label.h"

class KeyHelpOverlay : public qz::Component {
public:
    void OnFrame() override;

    const qz::KeyboardTilt* tilt = nullptr; // owned by the app's accelerometer system
    qz::Ref<qz::GameObject> panel;
};

// Adds the overlay as an object that survives scene changes.
void AddKeyHelpOverlay(qz::Engine& engine, const qz::KeyboardTilt& tilt);
