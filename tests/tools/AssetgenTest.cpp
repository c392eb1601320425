// Checks the files assetgen wrote at build time: every picture the game asks for loads at its
// size, full-screen pictures are opaque and cut-out pictures are not, the toppings table is whole,
// and every sound is a clean 22050 Hz mono 16-bit WAV that neither clips nor clicks.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kAssets = QZ_ASSET_DIR;

enum class Fill { Opaque, CutOut, Any };

struct PictureFamily {
    std::string prefix; // resource path before the number, or the whole path when count is 0
    int first;
    int count;
    int width, height;
    Fill fill;
};

const std::vector<PictureFamily> kPictures = {
    {"milk/", 0, 14, 1080, 1920, Fill::Opaque},
    {"drink/", 0, 14, 600, 900, Fill::CutOut},
    {"topping/", 0, 46, 128, 128, Fill::CutOut},
    {"topping_icon/", 0, 46, 200, 200, Fill::CutOut},
    {"Bg/", 1, 8, 1080, 1920, Fill::Opaque},
    {"bg_icon/", 1, 8, 200, 200, Fill::CutOut},
    {"notify/large_icon", 0, 0, 160, 160, Fill::CutOut},
    {"ui/loading_bg", 0, 0, 1080, 1920, Fill::Opaque},
    {"ui/menu_bg", 0, 0, 1080, 1920, Fill::Opaque},
    {"ui/loading_bar_back", 0, 0, 800, 60, Fill::CutOut},
    {"ui/loading_bar_fill", 0, 0, 800, 60, Fill::CutOut},
    {"ui/overlay_dim", 0, 0, 8, 8, Fill::Any},
    {"ui/panel", 0, 0, 900, 700, Fill::CutOut},
    {"ui/banner", 0, 0, 1080, 160, Fill::Opaque},
    {"ui/no_wifi", 0, 0, 256, 256, Fill::CutOut},
    {"ads/creative", 0, 0, 560, 520, Fill::CutOut},
    {"ads/privacy", 0, 0, 200, 200, Fill::CutOut},
    {"ui/button_green", 0, 0, 480, 150, Fill::CutOut},
    {"ui/button_pink", 0, 0, 480, 150, Fill::CutOut},
    {"ui/button_blue", 0, 0, 480, 150, Fill::CutOut},
    {"ui/button_yellow", 0, 0, 480, 150, Fill::CutOut},
    {"ui/mode_play", 0, 0, 420, 420, Fill::CutOut},
    {"ui/mode_diy", 0, 0, 420, 420, Fill::CutOut},
    {"ui/mode_chat", 0, 0, 420, 420, Fill::CutOut},
    {"ui/mode_video", 0, 0, 420, 420, Fill::CutOut},
    {"ui/title_plate", 0, 0, 900, 300, Fill::CutOut},
    {"ui/settings_dropdown", 0, 0, 220, 560, Fill::CutOut},
    {"ui/lock_badge", 0, 0, 80, 80, Fill::CutOut},
    {"ui/shake_prompt", 0, 0, 600, 400, Fill::CutOut},
    {"ui/tag_popular", 0, 0, 240, 90, Fill::CutOut},
    {"ui/tag_top", 0, 0, 240, 90, Fill::CutOut},
    {"ui/tag_new", 0, 0, 240, 90, Fill::CutOut},
    {"ui/tag_hit", 0, 0, 240, 90, Fill::CutOut},
    {"ui/tag_super_hit", 0, 0, 240, 90, Fill::CutOut},
    {"ui/tag_super_wow", 0, 0, 240, 90, Fill::CutOut},
    {"ui/tag_super_best", 0, 0, 240, 90, Fill::CutOut},
    {"ui/tag_super_special", 0, 0, 240, 90, Fill::CutOut},
};

// The icons the menu and the drink scene put on their buttons.
const std::vector<std::string> kIcons = {
    "gear",        "sound_on",   "sound_off", "vibration_on", "vibration_off", "arrow_left", "arrow_right",
    "back",        "camera",     "eye",       "eye_off",      "lock",          "play",       "plus",
    "close",       "background", "chat",      "video",        "cup",           "sparkles",   "spin",
    "video_badge", "topping",    "trash",     "tick"};

struct Loaded {
    int width = 0, height = 0;
    bool anyTransparent = false; // some pixel has alpha below 255
    bool cornerClear = false;    // the top-left pixel is fully transparent
};

// Loads a PNG and summarises its alpha; an empty optional-like result (width 0) when it fails.
Loaded LoadPicture(const std::string& path, std::string& error) {
    Loaded out;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        error = IMG_GetError();
        return out;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        error = SDL_GetError();
        return out;
    }
    out.width = s->w;
    out.height = s->h;
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    out.cornerClear = px[3] == 0;
    for (int y = 0; y < s->h && !out.anyTransparent; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[size_t(y) * s->pitch + size_t(x) * 4 + 3] < 255) {
                out.anyTransparent = true;
                break;
            }
    SDL_FreeSurface(s);
    return out;
}

TEST(AssetgenTest, EveryPictureLoadsAtItsSizeWithTheRightBackground) {
    std::vector<std::pair<std::string, PictureFamily>> all;
    for (const auto& f : kPictures) {
        if (f.count == 0) all.push_back({f.prefix, f});
        for (int i = f.first; i < f.first + f.count; ++i)
            all.push_back({f.prefix + std::to_string(i), f});
    }
    for (const auto& name : kIcons)
        all.push_back({"icon/" + name, {"", 0, 0, 160, 160, Fill::CutOut}});

    for (const auto& [resource, f] : all) {
        SCOPED_TRACE(resource);
        std::string error;
        const Loaded p = LoadPicture(kAssets + "/" + resource + ".png", error);
        ASSERT_GT(p.width, 0) << error;
        EXPECT_EQ(p.width, f.width);
        EXPECT_EQ(p.height, f.height);
        if (f.fill == Fill::Opaque) {
            EXPECT_FALSE(p.anyTransparent) << "a full-screen picture must cover the screen";
        }
        if (f.fill == Fill::CutOut) {
            EXPECT_TRUE(p.cornerClear) << "a cut-out picture needs a clear background";
        }
    }
}

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Reads a canonical PCM WAV; false when the header does not hold together.
bool ReadWav(const std::string& path, Wav& w, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ") {
        error = "not a RIFF WAVE file";
        return false;
    }
    if (u32(4) != b.size() - 8) {
        error = "RIFF size does not match the file";
        return false;
    }
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.bits = u16(34);
    if (u32(28) != w.rate * w.channels * w.bits / 8 || u16(32) != w.channels * w.bits / 8) {
        error = "byte rate or block size disagrees with the format";
        return false;
    }
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || u32(40) != b.size() - 44) {
        error = "data chunk does not match the file";
        return false;
    }
    for (size_t at = 44; at + 1 < b.size(); at += 2)
        w.samples.push_back(int16_t(u16(at)));
    return true;
}

struct SoundCase {
    std::string name;
    float minSeconds, maxSeconds;
    bool loops;
};

TEST(AssetgenTest, SoundsAreCleanMonoClipsThatJoinWhenLooped) {
    const std::vector<SoundCase> cases = {
        {"music", 8, 16, true},
        {"pour", 1.2f, 1.8f, false},
        {"topping_drop", 0.1f, 0.3f, false},
        {"drinking", 1.0f, 1.5f, true},
        {"cup_finished", 0.8f, 1.3f, false},
        {"chat_send", 0.2f, 0.4f, false},
        {"answer", 0.3f, 0.5f, false},
        {"typing", 0.03f, 0.08f, false},
        {"ring", 1.5f, 2.5f, true},
        {"call_end", 0.5f, 0.7f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wav w;
        std::string error;
        ASSERT_TRUE(ReadWav(kAssets + "/sound/" + c.name + ".wav", w, error)) << error;
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050u);
        EXPECT_EQ(w.bits, 16);
        const float seconds = float(w.samples.size()) / 22050.0f;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);

        int peak = 0;
        for (int16_t v : w.samples)
            peak = std::max(peak, std::abs(int(v)));
        // How far one sample usually moves from the last: the 99th percentile of all steps.
        std::vector<int> steps;
        for (size_t i = 1; i < w.samples.size(); ++i)
            steps.push_back(std::abs(w.samples[i] - w.samples[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
        const int usualStep = steps[steps.size() * 99 / 100];
        EXPECT_LT(peak, 32000) << "clipped";
        EXPECT_GT(peak, 3000) << "too quiet to hear";
        const int wrapStep = std::abs(w.samples.front() - w.samples.back());
        if (c.loops) {
            // The jump from the last sample back to the first must look like any other step.
            EXPECT_LE(wrapStep, usualStep) << "the loop clicks where it joins";
        } else {
            EXPECT_LT(std::abs(int(w.samples.front())), 300) << "starts with a click";
            EXPECT_LT(std::abs(int(w.samples.back())), 300) << "ends with a click";
        }
    }
}

} // namespace

namespace {

SDL_Surface* LoadRgba(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
}

uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                              size_t(y) * size_t(s->pitch) + size_t(x) * 4);
}

} // namespace

TEST(AssetgenTest, TheAtlasHoldsEveryToppingAndIconAsDrawnOnItsOwn) {
    std::ifstream in(kAssets + "/atlas.json");
    ASSERT_TRUE(in) << "no atlas.json";
    const nlohmann::json atlas = nlohmann::json::parse(in);
    std::vector<std::string> expected;
    for (int i = 0; i < 46; ++i) {
        expected.push_back("topping/" + std::to_string(i));
        expected.push_back("topping_icon/" + std::to_string(i));
    }
    for (const std::string& icon : kIcons)
        expected.push_back("icon/" + icon);
    std::map<std::string, SDL_Surface*> sheets; // each page decoded once
    for (const std::string& path : expected) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(atlas["pictures"].contains(path));
        const auto& where = atlas["pictures"][path];
        const std::string page = where[0];
        SDL_Surface*& sheet = sheets[page];
        if (!sheet) sheet = LoadRgba(kAssets + "/" + page + ".png");
        SDL_Surface* own = LoadRgba(kAssets + "/" + path + ".png");
        ASSERT_TRUE(sheet && own);
        EXPECT_EQ(sheet->w, atlas["pages"][page][0].get<int>());
        EXPECT_EQ(sheet->h, atlas["pages"][page][1].get<int>());
        const int x = where[1], y = where[2], w = where[3], h = where[4];
        ASSERT_EQ(w, own->w);
        ASSERT_EQ(h, own->h);
        ASSERT_LE(x + w, sheet->w);
        ASSERT_LE(y + h, sheet->h);
        int differing = 0;
        for (int j = 0; j < h; j += 3)
            for (int i = 0; i < w; i += 3) {
                const uint32_t a = PixelAt(sheet, x + i, y + j), b = PixelAt(own, i, j);
                for (int c = 0; c < 32; c += 8)
                    if (std::abs(int((a >> c) & 0xFF) - int((b >> c) & 0xFF)) > 2) {
                        ++differing;
                        break;
                    }
            }
        EXPECT_EQ(differing, 0) << "the page's copy differs from the picture";
        SDL_FreeSurface(own);
    }
    for (auto& [page, sheet] : sheets)
        SDL_FreeSurface(sheet);
}

// The game's first frame shows the loading screen: it decodes the screen's own small pictures,
// not a page of the menu's pieces that a piece of it would sit on.
TEST(AssetgenTest, TheLoadingScreensPiecesAreOnNoPage) {
    std::ifstream in(kAssets + "/atlas.json");
    ASSERT_TRUE(in) << "no atlas.json";
    const nlohmann::json atlas = nlohmann::json::parse(in);
    for (const char* path : {"ui/loading_bg", "ui/loading_bar_back", "ui/loading_bar_fill"})
        EXPECT_FALSE(atlas["pictures"].contains(path)) << path;
    EXPECT_TRUE(atlas["pictures"].contains("ui/overlay_dim")) << "the other small pieces stay on their page";
}

// What the first frame shows also comes as QOI, which the game reads first: it must be the very
// picture of the PNG beside it, pixel for pixel.
TEST(AssetgenTest, TheLoadingScreensQuickCopiesAreItsPicturesExactly) {
    for (const char* path : {"ui/loading_bg", "half/ui/loading_bg", "ui/loading_bar_back",
                             "ui/loading_bar_fill", "half/ui/loading_bar_back", "half/ui/loading_bar_fill"}) {
        SCOPED_TRACE(path);
        SDL_Surface* png = LoadRgba(kAssets + "/" + path + ".png");
        SDL_Surface* qoi = LoadRgba(kAssets + "/" + path + ".qoi");
        ASSERT_TRUE(png && qoi) << IMG_GetError();
        ASSERT_EQ(qoi->w, png->w);
        ASSERT_EQ(qoi->h, png->h);
        int differing = 0;
        for (int y = 0; y < png->h; ++y)
            for (int x = 0; x < png->w; ++x)
                differing += PixelAt(png, x, y) != PixelAt(qoi, x, y);
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(png);
        SDL_FreeSurface(qoi);
    }
}
