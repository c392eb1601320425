/*
 * Defers the base class's text and sizing work to a routine, so `SetData` returns while the bubble
 * still shows the indicator.
 */
#include "chat/ChatLeftItem.h"

#include "core/Cache.h"

void ChatLeftItem::SetData(const std::string& chatText) {
    if (bg) bg->SetActive(false);
    if (waiting) waiting->SetActive(true);
    StartRoutine(CRChat(chatText));
}

// The text is taken by value so that the routine still owns it after the wait.
qz::Routine ChatLeftItem::CRChat(std::string chatText) {
    co_await Cache::GetWFS(kTypingSeconds);
    if (waiting) waiting->SetActive(false);
    if (bg) bg->SetActive(true);
    ChatItem::SetData(chatText);
}
