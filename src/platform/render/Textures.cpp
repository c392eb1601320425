#include "platform/render/Textures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/Pictures.h"
#include "platform/runtime/Log.h"
#include "platform/storage/Json.h"

namespace qz {

namespace {

bool HasTransparency(SDL_Surface* s) {
    if (!s->format->Amask) return false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool found = false;
    for (int y = 0; y < s->h && !found; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                found = true;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return found;
}

} // namespace

Textures::Textures(SDL_Renderer* renderer, glm::ivec2 screen, float density)
    : renderer_(renderer), screen_(screen), density_(density) {
#if defined(__GLIBC__)
    // Pictures decode into buffers of megabytes that live a moment. glibc would raise its mmap
    // threshold past them after the first is freed and then keep them in the heap, where freed
    // space stays resident; a fixed threshold keeps each in its own mapping, handed back on free.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    ReadAtlas();
    ReadHalfCopies();
}

Textures::~Textures() {
    for (auto& [path, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, m] : made_)
        if (m.texture) SDL_DestroyTexture(m.texture);
}

SDL_Texture* Textures::Get(const std::string& path) {
    if (const AtlasPart* part = PartOf(path)) return Load(part->page, false);
    return Load(path, true);
}

namespace {
constexpr float kHalfDensity = 0.5f;
}

bool Textures::TakesHalfCopy(const std::string& path) const {
    if (density_ > kHalfDensity || !halfCopies_.contains(path)) return false;
    // Art that replaces the generated picture has no half-size copy.
    return Pictures::ArtDirs().empty() || !Pictures::FromArt(path);
}

SDL_Texture* Textures::Load(const std::string& path, bool fit) {
    if (auto it = pictures_.find(path); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* t = nullptr;
    bool opaque = false;
    const bool half = TakesHalfCopy(path);
    SDL_Surface* loaded = Pictures::Load(half ? "half/" + path : path);
    if (SDL_Surface* s = FitToScreen(loaded, fit, half ? kHalfDensity : 1.0f)) {
        opaque = !HasTransparency(s);
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        // The decoder's own buffers are freed in pieces too small for mappings of their own: handed
        // back at once, a scene's first frame never holds every picture's leftovers together.
        GiveBackFreed();
    }
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        opaque_[t] = opaque;
    } else {
        Log::Error("texture for picture \"{}\" could not be made: {}", path, SDL_GetError());
    }
    pictures_[path] = {t, opaque, frame_}; // also a failure, so it is reported once
    return t;
}

void Textures::ReadAtlas() {
    const std::string file = Pictures::AssetDir() + "/atlas.json";
    std::ifstream in(file);
    if (!in) return; // no atlas: every picture stands alone
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<ordered_json> json = ParseJson(text.str(), &error);
    if (!json || !json->is_object()) {
        Log::Warning("atlas {} cannot be read ({}); pictures are loaded one by one", file, error);
        return;
    }
    try {
        const ordered_json& pages = json->at("pages");
        for (const auto& [path, where] : json->at("pictures").items()) {
            const std::string page = where.at(0).get<std::string>();
            const float pw = pages.at(page).at(0).get<float>(), ph = pages.at(page).at(1).get<float>();
            const float x = where.at(1).get<float>(), y = where.at(2).get<float>(),
                        w = where.at(3).get<float>(), h = where.at(4).get<float>();
            if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > pw || y + h > ph) {
                Log::Warning("atlas {}: \"{}\" lies outside its page; loaded on its own", file, path);
                continue;
            }
            atlas_[path] = {page, {x / pw, y / ph, w / pw, h / ph}};
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Warning("atlas {} is not as expected ({}); pictures are loaded one by one", file, e.what());
        atlas_.clear();
    }
}

void Textures::ReadHalfCopies() {
    const std::string file = Pictures::AssetDir() + "/half.json";
    std::ifstream in(file);
    if (!in) return; // no half-size copies: pictures are scaled down as they load
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<ordered_json> json = ParseJson(text.str(), &error);
    if (!json || !json->is_object() || !json->contains("pictures") || !(*json)["pictures"].is_array()) {
        Log::Warning("{} cannot be read ({}); pictures are scaled down as they load", file, error);
        return;
    }
    for (const auto& path : (*json)["pictures"])
        if (path.is_string()) halfCopies_.insert(path.get<std::string>());
}

const Textures::AtlasPart* Textures::PartOf(const std::string& path) const {
    auto it = atlas_.find(path);
    if (it == atlas_.end()) return nullptr;
    // Art that replaces the generated picture is not on the page.
    if (!Pictures::ArtDirs().empty() && Pictures::FromArt(path)) return nullptr;
    return &it->second;
}

const std::string& Textures::TextureKey(const std::string& path) const {
    const AtlasPart* part = PartOf(path);
    return part ? part->page : path;
}

bool Textures::InAtlas(const std::string& path) const {
    return PartOf(path) != nullptr;
}

void Textures::MapToPicture(const std::string& path, std::vector<SDL_Vertex>& vertices, size_t from) const {
    const AtlasPart* part = PartOf(path);
    if (!part) return;
    for (size_t i = from; i < vertices.size(); ++i) {
        SDL_FPoint& t = vertices[i].tex_coord;
        t = {part->uv.x + t.x * part->uv.w, part->uv.y + t.y * part->uv.h};
    }
}

SDL_Surface* Textures::FitToScreen(SDL_Surface* picture, bool whole, float madeAt) const {
    if (!picture || screen_.x <= 0 || screen_.y <= 0) return picture;
    float scale = std::min(1.0f, density_ / madeAt);
    if (whole)
        scale = std::min({scale, float(screen_.x) / float(picture->w), float(screen_.y) / float(picture->h)});
    if (scale >= 1.0f) return picture;
    const int w = std::max(1, int(std::lround(float(picture->w) * scale)));
    const int h = std::max(1, int(std::lround(float(picture->h) * scale)));
    SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picture->format->format);
    if (!fitted || SDL_SoftStretchLinear(picture, nullptr, fitted, nullptr) != 0) {
        Log::Warning("a picture could not be scaled to the screen ({}); kept at {} x {}", SDL_GetError(),
                     picture->w, picture->h);
        if (fitted) SDL_FreeSurface(fitted);
        return picture;
    }
    SDL_FreeSurface(picture);
    return fitted;
}

bool Textures::IsOpaque(SDL_Texture* texture) const {
    auto it = opaque_.find(texture);
    return it != opaque_.end() && it->second;
}

SDL_Texture* Textures::GetOrMake(const std::string& key, const std::function<SDL_Surface*()>& make) {
    if (auto it = made_.find(key); it != made_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* s = make();
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!t) {
        Log::Error("texture could not be made: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    made_[key] = {t, frame_};
    ++madeTotal_;
    return t;
}

glm::ivec2 Textures::SizeOf(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return {w, h};
}

bool Textures::ReleaseIfNotDrawn(std::unordered_map<std::string, Picture>::iterator& it) {
    if (!it->second.texture || it->second.lastUsed == frame_) return false;
    opaque_.erase(it->second.texture);
    SDL_DestroyTexture(it->second.texture);
    it = pictures_.erase(it);
    return true;
}

void Textures::ReleaseAll() {
    const bool released = !pictures_.empty() || !made_.empty();
    for (auto& [path, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    pictures_.clear();
    opaque_.clear();
    for (auto& [key, m] : made_)
        if (m.texture) SDL_DestroyTexture(m.texture);
    made_.clear();
    maybeUnused_.clear();
    if (released) GiveBackFreed();
}

void Textures::GiveBackFreed() {
#if defined(__GLIBC__)
    // Decoded pictures are many megabytes each; glibc keeps freed ones mapped unless asked, so a
    // scene change would otherwise leave the last scene's pictures in the process's memory.
    malloc_trim(0);
#endif
    // Other allocators give back what is freed without being asked.
}

void Textures::EndFrame() {
    bool released = false;
    for (const std::string& key : maybeUnused_)
        if (auto it = pictures_.find(key); it != pictures_.end()) released |= ReleaseIfNotDrawn(it);
    maybeUnused_.clear();
    if (released) GiveBackFreed();
    ++frame_;
    for (auto it = made_.begin(); it != made_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = made_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace qz
