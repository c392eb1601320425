#pragma once
// The UI's font, DejaVu Sans (regular and bold files; italic is slanted by SDL_ttf), opened once
// per pixel size and style. When the font files are missing the text still lays out with
// estimated metrics and simply is not drawn; that is logged once.

#include <string>

#include <SDL_ttf.h>

namespace qz {

class Fonts {
public:
    // The folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf; QZ_FONT_DIR unless set.
    static void SetFontDir(const std::string& dir);
    static const std::string& FontDir();
    // Null when the font cannot be opened.
    static TTF_Font* Get(int pixelSize, bool bold, bool italic);
    // Closes every open font (fonts reopen on demand).
    static void CloseAll();
};

} // namespace qz
