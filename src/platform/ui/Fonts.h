#pragma once
// The UI's font, DejaVu Sans (regular and bold files; italic is slanted by SDL_ttf), opened once
// per pixel size and style. Each open size holds its own glyph tables, and a line that shrinks to
// fit tries a size at every step, so only the kKeepOpen sizes used last stay open. When the font
// files are missing the text still lays out with estimated metrics and simply is not drawn; that
// is logged once.

#include <cstddef>
#include <string>

#include <SDL_ttf.h>

namespace qz {

class Fonts {
public:
    // The folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf; QZ_FONT_DIR unless set.
    static void SetFontDir(const std::string& dir);
    static const std::string& FontDir();
    // Null when the font cannot be opened. Valid until the next call: use it at once.
    static TTF_Font* Get(int pixelSize, bool bold, bool italic);
    // Closes every open font (fonts reopen on demand).
    static void CloseAll();
    // How many fonts are open.
    static size_t OpenCount();

    static constexpr size_t kKeepOpen = 16;
};

} // namespace qz
