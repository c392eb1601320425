/*
 * Opens fonts on demand and shares them from one process-wide cache keyed by pixel size, bold and
 * italic. Failed opens are cached as null too, so a missing file is not tried again for the same
 * key until CloseAll empties the cache.
 */
#include "platform/ui/Fonts.h"

#include <map>
#include <tuple>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

struct State {
    std::string dir = QZ_FONT_DIR;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts; // null entries: could not open
    bool initTried = false;
    bool initOk = false;
    bool reported = false;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void Fonts::SetFontDir(const std::string& dir) {
    // The folder is not part of the cache key, so fonts from the old folder must go first.
    // Pointers handed out earlier by Get are invalid afterwards.
    CloseAll();
    state().dir = dir;
    state().reported = false;
}

const std::string& Fonts::FontDir() {
    return state().dir;
}

TTF_Font* Fonts::Get(int pixelSize, bool bold, bool italic) {
    State& s = state();
    if (!s.initTried) {
        // Set before the attempt, so a failed start is logged once and not repeated.
        s.initTried = true;
        s.initOk = TTF_WasInit() || TTF_Init() == 0;
        if (!s.initOk) Log::Error("font engine could not start: {}", TTF_GetError());
    }
    if (!s.initOk) return nullptr;
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::max(pixelSize, 1);
    auto key = std::make_tuple(pixelSize, bold, italic);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    std::string file = s.dir + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        if (!s.reported)
            Log::Error("font {} could not be opened ({}); text is not drawn", file, TTF_GetError());
        s.reported = true;
    } else if (italic) {
        TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    }
    s.fonts[key] = f;
    return f;
}

void Fonts::CloseAll() {
    for (auto& [key, f] : state().fonts)
        if (f) TTF_CloseFont(f);
    state().fonts.clear();
}

} // namespace qz
