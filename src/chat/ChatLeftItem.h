#pragma once
// The character's bubble: it shows the typing indicator for a second, then the answer.

#include "chat/ChatItem.h"
#include "platform/ui/Image.h"

class ChatLeftItem : public ChatItem {
public:
    // Hides `bg`, shows `waiting` and starts CRChat.
    void SetData(const std::string& chatText) override;
    // After one second: the indicator gives way to the text, and the bubble is sized.
    qz::Routine CRChat(std::string chatText);

    static constexpr float kTypingSeconds = 1.0f;

    qz::Ref<qz::GameObject> waiting; // the typing indicator
    qz::Ref<qz::GameObject> bg;      // the bubble background (the "bg" child)
    qz::Ref<qz::Image> avatar;       // the character's picture, set in the template
};
