#pragma once
// Textures of one renderer: pictures by resource path, and made textures (label text) by a
// content key. Made textures are released kKeepFrames drawn frames after their last use; pictures
// when a scene has gone and the next one's first frame did not draw them. A picture larger than the
// screen it is shown on is scaled down to fit it as it loads; one without a transparent pixel is
// marked opaque, so it can be copied without blending.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <glm/glm.hpp>

namespace qz {

class Textures {
public:
    // `screen`: the pixels of what is drawn into, the most a picture is ever shown at.
    Textures(SDL_Renderer* renderer, glm::ivec2 screen);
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
    // A picture texture with no transparent pixel.
    bool IsOpaque(SDL_Texture* texture) const;

    // Ends a drawn frame: made textures not used for kKeepFrames drawn frames are dropped, and
    // after ReleaseUnusedPictures the pictures this frame did not draw.
    void EndFrame();
    // The scene changed: the next drawn frame keeps only the pictures it draws.
    void ReleaseUnusedPictures() { releasePictures_ = true; }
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
    struct Picture {
        SDL_Texture* texture; // null: it could not be made (reported once)
        bool opaque;
        int64_t lastUsed;
    };
    SDL_Surface* FitToScreen(SDL_Surface* picture) const;

    SDL_Renderer* renderer_;
    glm::ivec2 screen_;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<SDL_Texture*, bool> opaque_;
    std::unordered_map<std::string, Made> made_;
    int64_t frame_ = 0;
    bool releasePictures_ = false;
    uint64_t madeTotal_ = 0;
};

} // namespace qz
