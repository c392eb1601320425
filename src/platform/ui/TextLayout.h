#pragma once
// Lines of a label's text: rich-text spans broken into lines (at newlines, and at spaces when
// wrapping to a width; a word longer than the width is broken between characters), each run
// placed on its line. Units are canvas units (the font's pixels at scale 1), y down from the top.

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

namespace qz {

struct TextSettings {
    std::string text;
    TextStyle base; // size, bold, italic of text outside tags
    bool richText = true;
    bool wrap = false;
    float wrapWidth = 0.0f;   // used when wrapping
    float lineSpacing = 1.0f; // multiplies the font's line height
};

struct PlacedRun {
    std::string text;
    TextStyle style;
    float x = 0.0f; // from the line's left edge
    float width = 0.0f;
};

struct TextLine {
    std::vector<PlacedRun> runs;
    float width = 0.0f;  // without trailing spaces
    float top = 0.0f;    // from the top of the text
    float ascent = 0.0f; // baseline below `top`
    float height = 0.0f; // advance to the next line
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;  // widest line
    float height = 0.0f; // sum of the line heights
};

TextLayout LayOutText(const TextSettings& settings);

// Width of one piece of text in one style.
float MeasureText(const std::string& text, const TextStyle& style);

} // namespace qz
