#include "platform/render/Textures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Pictures.h"
#include "platform/runtime/Log.h"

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

Textures::Textures(SDL_Renderer* renderer, glm::ivec2 screen) : renderer_(renderer), screen_(screen) {}

Textures::~Textures() {
    for (auto& [path, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, m] : made_)
        if (m.texture) SDL_DestroyTexture(m.texture);
}

SDL_Texture* Textures::Get(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* t = nullptr;
    bool opaque = false;
    if (SDL_Surface* s = FitToScreen(Pictures::Load(path))) {
        opaque = !HasTransparency(s);
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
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

SDL_Surface* Textures::FitToScreen(SDL_Surface* picture) const {
    if (!picture || screen_.x <= 0 || screen_.y <= 0) return picture;
    const float scale =
        std::min({1.0f, float(screen_.x) / float(picture->w), float(screen_.y) / float(picture->h)});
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

void Textures::EndFrame() {
    for (auto it = pictures_.begin(); releasePictures_ && it != pictures_.end();) {
        if (it->second.texture && it->second.lastUsed != frame_) {
            opaque_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    releasePictures_ = false;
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
