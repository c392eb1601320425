#include "platform/render/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include <SDL_image.h>

#include "platform/render/Sprite.h"
#include "platform/runtime/Log.h"

namespace qz {
namespace {

struct State {
    std::string assetDir = QZ_ASSET_DIR;
    std::vector<std::string> artDirs;
    std::unordered_map<std::string, glm::ivec2> sizes;
    std::set<std::string> warned; // paths already reported missing
    // Pictures made by Compose, by path; RGBA32.
    std::unordered_map<std::string, std::shared_ptr<SDL_Surface>> made;
};

State& state() {
    static State s;
    return s;
}

SDL_Surface* MakePlaceholder() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, Pictures::kPlaceholderSize, Pictures::kPlaceholderSize,
                                                    32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Magenta with a darker checker, unmistakable on any background.
    const int cell = Pictures::kPlaceholderSize / 4;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            bool dark = ((x / cell) + (y / cell)) % 2 == 1;
            row[x] =
                dark ? SDL_MapRGBA(s->format, 160, 0, 160, 255) : SDL_MapRGBA(s->format, 255, 0, 255, 255);
        }
    }
    return s;
}

void WarnOnce(const std::string& path, const char* why) {
    if (state().warned.insert(path).second)
        Log::Warning("picture \"{}\" {} ({}); drawing a placeholder", path, why, Pictures::FileOf(path));
}

} // namespace

void Pictures::SetAssetDir(const std::string& dir) {
    state().assetDir = dir;
    state().sizes.clear();
    state().warned.clear();
}

const std::string& Pictures::AssetDir() {
    return state().assetDir;
}

void Pictures::SetArtDirs(std::vector<std::string> dirs) {
    state().artDirs = std::move(dirs);
    state().sizes.clear();
    state().warned.clear();
}

const std::vector<std::string>& Pictures::ArtDirs() {
    return state().artDirs;
}

bool Pictures::FromArt(const std::string& path) {
    std::error_code ec;
    for (const std::string& dir : state().artDirs)
        if (std::filesystem::is_regular_file(dir + "/" + path + ".png", ec)) return true;
    return false;
}

std::string Pictures::FileOf(const std::string& path) {
    std::error_code ec;
    for (const std::string& dir : state().artDirs) {
        std::string file = dir + "/" + path + ".png";
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    std::string quick = state().assetDir + "/" + path + ".qoi";
    if (std::filesystem::is_regular_file(quick, ec)) return quick;
    return state().assetDir + "/" + path + ".png";
}

bool Pictures::Exists(const std::string& path) {
    if (IsMade(path)) return true;
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(FileOf(path), ec);
}

SDL_Surface* Pictures::Load(const std::string& path) {
    if (auto it = state().made.find(path); it != state().made.end()) {
        if (SDL_Surface* copy = SDL_DuplicateSurface(it->second.get())) return copy;
        WarnOnce(path, SDL_GetError());
        return MakePlaceholder();
    }
    if (!Exists(path)) {
        WarnOnce(path, "is missing");
        return MakePlaceholder();
    }
    SDL_Surface* raw = IMG_Load(FileOf(path).c_str());
    if (!raw) {
        WarnOnce(path, IMG_GetError());
        return MakePlaceholder();
    }
    // A PNG with alpha decodes as RGBA already: converting would copy it, and a page of the atlas
    // is the largest picture there is.
    SDL_Surface* rgba = raw;
    if (raw->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    if (!rgba) {
        WarnOnce(path, SDL_GetError());
        return MakePlaceholder();
    }
    state().sizes[path] = {rgba->w, rgba->h};
    return rgba;
}

SDL_Surface* Pictures::LoadForColours(const std::string& path) {
    const std::string half = "half/" + path;
    if (!IsMade(path) && FileOf(path).rfind(AssetDir() + "/", 0) == 0 && Exists(half)) return Load(half);
    return Load(path);
}

// Width and height from a PNG's or a QOI's header, without decoding the picture; empty when the
// file is neither or does not say.
static std::optional<glm::ivec2> HeaderSize(const std::string& file) {
    unsigned char h[24];
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    size_t got = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    auto be32 = [&](int at) {
        return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]);
    };
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    glm::ivec2 size{0};
    if (got == sizeof h && std::memcmp(h, kPng, 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0)
        size = {be32(16), be32(20)};
    else if (got >= 12 && std::memcmp(h, "qoif", 4) == 0)
        size = {be32(4), be32(8)};
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    return size;
}

glm::ivec2 Pictures::Size(const std::string& path) {
    auto& sizes = state().sizes;
    if (auto it = sizes.find(path); it != sizes.end()) return it->second;
    // Headless runs ask for sizes of pictures they never draw: read the header only.
    if (Exists(path))
        if (std::optional<glm::ivec2> header = HeaderSize(FileOf(path))) return sizes[path] = *header;
    glm::ivec2 size{kPlaceholderSize};
    if (SDL_Surface* s = Load(path)) {
        size = {s->w, s->h};
        SDL_FreeSurface(s);
    }
    sizes[path] = size;
    return size;
}

bool Pictures::IsMade(const std::string& path) {
    return state().made.count(path) > 0;
}

namespace {

// Straight RGBA of `s` at (x, y), sampled between its pixels; transparent outside.
glm::vec4 Sample(const SDL_Surface* s, float x, float y) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    auto at = [s](int px, int py) {
        if (px < 0 || py < 0 || px >= s->w || py >= s->h) return glm::vec4(0.0f);
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4;
        // Premultiplied while mixing, so a transparent neighbour adds no colour of its own.
        const float a = float(p[3]) / 255.0f;
        return glm::vec4(float(p[0]) / 255.0f * a, float(p[1]) / 255.0f * a, float(p[2]) / 255.0f * a, a);
    };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), tx),
                    glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

// Draws `part` (its picture already read as `from`) over `into`.
void DrawPart(SDL_Surface* into, const SDL_Surface* from, const PicturePart& part) {
    if (from->w <= 0 || from->h <= 0 || part.width <= 0.0f) return;
    const float scale = part.width / float(from->w);
    const glm::vec2 half = glm::vec2(from->w, from->h) * scale * 0.5f;
    const float reach = glm::length(half);
    const float r = glm::radians(part.degrees), c = std::cos(r), s = std::sin(r);
    const int x0 = std::max(0, int(part.centre.x - reach)),
              x1 = std::min(into->w, int(part.centre.x + reach) + 1);
    const int y0 = std::max(0, int(part.centre.y - reach)),
              y1 = std::min(into->h, int(part.centre.y + reach) + 1);
    for (int y = y0; y < y1; ++y) {
        Uint8* row = static_cast<Uint8*>(into->pixels) + y * into->pitch;
        for (int x = x0; x < x1; ++x) {
            // Back into the part's own pixels: unturn, unscale.
            const glm::vec2 d = glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - part.centre;
            const glm::vec2 local{(c * d.x + s * d.y) / scale + float(from->w) / 2,
                                  (-s * d.x + c * d.y) / scale + float(from->h) / 2};
            const glm::vec4 src = Sample(from, local.x, local.y);
            if (src.a <= 0.0f) continue;
            Uint8* p = row + x * 4;
            const float da = float(p[3]) / 255.0f, keep = 1.0f - src.a;
            const float a = src.a + da * keep;
            for (int k = 0; k < 3; ++k) {
                const float dst = float(p[k]) / 255.0f * da;
                p[k] = Uint8(std::lround(std::clamp((src[k] + dst * keep) / a, 0.0f, 1.0f) * 255.0f));
            }
            p[3] = Uint8(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
}

} // namespace

bool Pictures::Compose(const std::string& path, const std::string& base,
                       const std::vector<PicturePart>& parts) {
    if (IsMade(path)) return true;
    if (!Exists(base)) {
        Log::Warning("picture \"{}\" cannot be made: its base \"{}\" is missing", path, base);
        return false;
    }
    SDL_Surface* into = Load(base);
    if (!into) return false;
    std::unordered_map<std::string, SDL_Surface*> read; // each part's picture read once
    for (const PicturePart& part : parts) {
        SDL_Surface*& from = read[part.picture];
        if (!from) from = Load(part.picture);
        if (from) DrawPart(into, from, part);
    }
    for (auto& [name, surface] : read)
        SDL_FreeSurface(surface);
    state().made[path] = std::shared_ptr<SDL_Surface>(into, SDL_FreeSurface);
    state().sizes[path] = {into->w, into->h};
    return true;
}

Sprite Sprite::Load(const std::string& path) {
    if (path.empty()) return {};
    return {path, Pictures::Size(path)};
}

} // namespace qz
