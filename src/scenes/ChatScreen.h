#pragma once
// The inside of the chat screen: the character's header, the conversation in a scroll view, the
// strip of question chips, and the templates of the chips and bubbles.

#include "platform/runtime/GameObject.h"

// Builds the chat into `screen` (the mode screen "chatMode", hidden) with its ChatModeController.
void BuildChatScreen(qz::GameObject& screen);
