#pragma once
// A chat bubble in the conversation list: a label on a background ("bg" child) in a row. The
// bubble is sized to its text: up to 30 characters on one line as wide as the text, longer ones
// wrapped at 600; the background is the label plus `bgExtend`, the row `itemExtend.y` taller.

#include <string>

#include "platform/runtime/Engine.h"
#include "platform/ui/Label.h"

class ChatItem : public qz::Component {
public:
    virtual ~ChatItem() = default;

    // Sets the text and sizes the bubble and the row.
    virtual void SetData(const std::string& chatText);
    // Sizes the bubble and the row to the label's text.
    void UpdateUI();

    // Texts longer than this (in UTF-16 units) wrap.
    static constexpr size_t kOneLineLength = 30;
    static constexpr float kWrapWidth = 600; // canvas units

    qz::Ref<qz::Label> textMesh;  // the bubble text; carries a content-size fitter
    glm::vec2 bgExtend{20, 20};   // the background's margin around the text
    glm::vec2 itemExtend{10, 10}; // only y: the row's margin under the background
};

// Length of UTF-8 `text` in UTF-16 units (a character outside the basic plane counts two).
size_t Utf16Length(const std::string& text);
