#include "platform/render/Textures.h"

#include "platform/render/Pictures.h"
#include "platform/runtime/Log.h"

namespace qz {

Textures::Textures(SDL_Renderer* renderer) : renderer_(renderer) {}

Textures::~Textures() {
    for (auto& [path, t] : pictures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [key, m] : made_)
        if (m.texture) SDL_DestroyTexture(m.texture);
}

SDL_Texture* Textures::Get(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    SDL_Texture* t = nullptr;
    if (SDL_Surface* s = Pictures::Load(path)) {
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
    }
    if (t)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    else
        Log::Error("texture for picture \"{}\" could not be made: {}", path, SDL_GetError());
    pictures_[path] = t; // also a failure, so it is reported once
    return t;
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
