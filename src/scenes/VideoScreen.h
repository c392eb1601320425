#pragma once
// The inside of the video-call screen: the character list, the ringing call and the call with the
// character's clip and the draggable self-view.

#include "platform/runtime/GameObject.h"

// Builds the three phases into `screen` (the mode screen "videoMode", hidden) with its
// VideoModeController.
void BuildVideoScreen(qz::GameObject& screen);
