/*
 * Sizes a chat bubble from the inside out: the text decides the label, the label decides the
 * background, and the background decides the height of the row. `SetData` stores the text first
 * because `UpdateUI` measures what the label holds.
 */
#include "chat/ChatItem.h"

#include <cassert>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"

size_t Utf16Length(const std::string& text) {
    size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue; // a continuation byte
        // A lead byte of 0xF0 or above adds 2 and its three continuation bytes add nothing, so a
        // four-byte emoji counts 2; a two-byte "é" counts 1.
        units += c >= 0xF0 ? 2 : 1;       // four-byte sequences are surrogate pairs
    }
    return units;
}

void ChatItem::SetData(const std::string& chatText) {
    if (!textMesh) return;
    textMesh->SetText(chatText);
    UpdateUI();
}

void ChatItem::UpdateUI() {
    if (!textMesh) return;
    qz::GameObject& labelObject = textMesh->gameObject();
    auto* fitter = labelObject.GetComponent<qz::ContentSizeFitter>();
    auto* label = labelObject.GetComponent<qz::RectTransform>();
    qz::GameObject* bgObject = gameObject().FindChild("bg");
    auto* bg = bgObject ? bgObject->GetComponent<qz::RectTransform>() : nullptr;
    auto* row = gameObject().GetComponent<qz::RectTransform>();
    assert(fitter && label && bg && row && "a bubble template needs a fitted label and a \"bg\" rectangle");
    // In a build with NDEBUG the assert is gone, and this test alone prevents a null dereference.
    if (!fitter || !label || !bg || !row) return;

    // Exactly 30 units still stay on one line; 31 wrap. The wrapped branch fixes the width and
    // lets the text decide the height, the other does the reverse.
    if (Utf16Length(textMesh->text()) > kOneLineLength) {
        textMesh->SetWordWrap(true);
        fitter->SetHorizontalFit(qz::FitMode::Unconstrained);
        fitter->SetVerticalFit(qz::FitMode::PreferredSize);
        fitter->SetLayoutVertical();
        label->SetSizeWithCurrentAnchors(qz::Axis::Horizontal, kWrapWidth);
    } else {
        textMesh->SetWordWrap(false);
        fitter->SetHorizontalFit(qz::FitMode::PreferredSize);
        fitter->SetVerticalFit(qz::FitMode::Unconstrained);
        fitter->SetLayoutHorizontal();
    }
    bg->SetSize(label->Size() + bgExtend);
    // The height again, now at the final width.
    fitter->SetLayoutVertical();
    // With the default margins a label of 600 by 80 gives a background of 620 by 100, and the row
    // below becomes 110 high.
    bg->SetSize(label->Size() + bgExtend);
    row->SetSizeWithCurrentAnchors(qz::Axis::Vertical, bg->Height() + itemExtend.y);
}
