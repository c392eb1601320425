/*
 * Hands out fonts from one shared table keyed by pixel size, bold and italic. Get starts the font
 * engine on its first call, then returns the kept entry or makes room and opens the file. Each
 * lookup stamps its entry from a rising counter, which decides what closes first.
 */
#include "platform/ui/Fonts.h"

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

struct OpenFont {
    TTF_Font* font; // null: could not open
    uint64_t lastUsed;
};

struct State {
    std::string dir = QZ_FONT_DIR;
    std::map<std::tuple<int, bool, bool>, OpenFont> fonts;
    uint64_t uses = 0;
    bool initTried = false;
    bool initOk = false;
    bool reported = false;
};

State& state() {
    static State s;
    return s;
}

size_t OpenIn(const State& s) {
    size_t open = 0;
    for (const auto& [key, f] : s.fonts)
        open += f.font != nullptr;
    return open;
}

// Closes the least recently used fonts until at most `keep` are open.
void CloseLeastUsedBeyond(State& s, size_t keep) {
    size_t open = OpenIn(s);
    while (open > keep) {
        // Entries that failed to open hold no font, so they are passed over; `open` above `keep`
        // means one is found.
        auto oldest = s.fonts.end();
        for (auto it = s.fonts.begin(); it != s.fonts.end(); ++it)
            if (it->second.font && (oldest == s.fonts.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        TTF_CloseFont(oldest->second.font);
        s.fonts.erase(oldest);
        --open;
    }
}

} // namespace

void Fonts::SetFontDir(const std::string& dir) {
    // Kept entries, failed ones included, come from the old folder, so they go before the path
    // changes.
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
        s.initTried = true;
        s.initOk = TTF_WasInit() || TTF_Init() == 0;
        if (!s.initOk) Log::Error("font engine could not start: {}", TTF_GetError());
    }
    if (!s.initOk) return nullptr;
    // Clamped before the key is made, so 0 and -3 share the entry of size 1.
    pixelSize = std::max(pixelSize, 1);
    auto key = std::make_tuple(pixelSize, bold, italic);
    ++s.uses;
    if (auto it = s.fonts.find(key); it != s.fonts.end()) {
        it->second.lastUsed = s.uses;
        return it->second.font;
    }
    // Leaves room for the new font: with 16 open, one closes and 15 stay.
    CloseLeastUsedBeyond(s, Fonts::kKeepOpen - 1);
    std::string file = s.dir + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        if (!s.reported)
            Log::Error("font {} could not be opened ({}); text is not drawn", file, TTF_GetError());
        s.reported = true;
    } else if (italic) {
        TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    }
    // A failure is kept as null too, so this key does not try the file again until CloseAll.
    s.fonts[key] = {f, s.uses};
    return f;
}

void Fonts::CloseAll() {
    for (auto& [key, open] : state().fonts)
        if (open.font) TTF_CloseFont(open.font);
    state().fonts.clear();
}

size_t Fonts::OpenCount() {
    return OpenIn(state());
}

} // namespace qz
