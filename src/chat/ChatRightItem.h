#pragma once
// The player's bubble: the question as it was asked.

#include "chat/ChatItem.h"

class ChatRightItem : public ChatItem {};
