#include "platform/render/Pictures.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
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

std::string Pictures::FileOf(const std::string& path) {
    std::error_code ec;
    for (const std::string& dir : state().artDirs) {
        std::string file = dir + "/" + path + ".png";
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return state().assetDir + "/" + path + ".png";
}

bool Pictures::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(FileOf(path), ec);
}

SDL_Surface* Pictures::Load(const std::string& path) {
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

// Width and height from a PNG's header, without decoding the picture; empty when the file is
// not a PNG that says so.
static std::optional<glm::ivec2> PngHeaderSize(const std::string& file) {
    unsigned char h[24];
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    size_t got = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got != sizeof h || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]);
    };
    glm::ivec2 size{be32(16), be32(20)};
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    return size;
}

glm::ivec2 Pictures::Size(const std::string& path) {
    auto& sizes = state().sizes;
    if (auto it = sizes.find(path); it != sizes.end()) return it->second;
    // Headless runs ask for sizes of pictures they never draw: read the header only.
    if (Exists(path))
        if (std::optional<glm::ivec2> header = PngHeaderSize(FileOf(path))) return sizes[path] = *header;
    glm::ivec2 size{kPlaceholderSize};
    if (SDL_Surface* s = Load(path)) {
        size = {s->w, s->h};
        SDL_FreeSurface(s);
    }
    sizes[path] = size;
    return size;
}

Sprite Sprite::Load(const std::string& path) {
    if (path.empty()) return {};
    return {path, Pictures::Size(path)};
}

} // namespace qz
