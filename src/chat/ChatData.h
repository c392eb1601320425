#pragma once
// One authored question of the chat and the character's reply.

#include <string>

struct ChatData {
    std::string quest;  // the chip's label and the player's bubble
    std::string answer; // the character's reply
};
