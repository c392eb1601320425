#pragma once
// Textures of one renderer: pictures by resource path, loaded once and kept, and made textures
// (label text) kept by a content key while they are used, so unchanged text costs nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <glm/glm.hpp>

namespace qz {

class Textures {
public:
    explicit Textures(SDL_Renderer* renderer);
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // The picture's texture (the placeholder when missing); null only if the renderer fails.
    SDL_Texture* Get(const std::string& path);
    // The texture kept under `key`, made from the surface `make` returns on first use (the
    // surface is freed here). Null when `make` gives nothing.
    SDL_Texture* GetOrMake(const std::string& key, const std::function<SDL_Surface*()>& make);
    // Pixel size of a texture.
    static glm::ivec2 SizeOf(SDL_Texture* texture);

    // Ends a drawn frame: made textures not used for kKeepFrames drawn frames are dropped.
    void EndFrame();
    size_t PictureCount() const { return pictures_.size(); }
    size_t MadeCount() const { return made_.size(); }
    // How many textures GetOrMake has made since the start (tests check that caching holds).
    uint64_t MadeTotal() const { return madeTotal_; }

    static constexpr int64_t kKeepFrames = 120;

private:
    struct Made {
        SDL_Texture* texture;
        int64_t lastUsed;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, SDL_Texture*> pictures_;
    std::unordered_map<std::string, Made> made_;
    int64_t frame_ = 0;
    uint64_t madeTotal_ = 0;
};

} // namespace qz
