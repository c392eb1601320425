#pragma once
// Rich-text markup of labels: <b>, <i>, <color=#RRGGBB> (also #RRGGBBAA, #RGB and a few names:
// red, green, blue, white, black, yellow, orange, grey), <size=N> (pixels) with their closing
// tags. A tag that is not understood stays in the text as written.

#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

namespace qz {

struct TextStyle {
    float size = 36.0f; // pixels (canvas units)
    bool bold = false;
    bool italic = false;
    bool hasColor = false; // false: the label's own colour
    SDL_Color color{255, 255, 255, 255};
    friend bool operator==(const TextStyle& a, const TextStyle& b) {
        return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.hasColor == b.hasColor &&
               (!a.hasColor || (a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                                a.color.a == b.color.a));
    }
};

struct StyledSpan {
    std::string text;
    TextStyle style;
};

// Splits `text` into spans of one style each. With `rich` false the text is one span as written.
std::vector<StyledSpan> ParseRichText(std::string_view text, const TextStyle& base, bool rich = true);

} // namespace qz
