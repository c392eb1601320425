#pragma once
// Textures of one renderer: pictures by resource path, and made textures (label text) by a
// content key. Made textures are released kKeepFrames drawn frames after their last use; pictures
// and made textures all go as soon as a scene has gone, before the next scene makes its own. Pictures load at
// the size the screen shows them: scaled by its pixel density (a half-size window halves them), and one
// larger than the screen scaled down to fit it. One without a transparent pixel is marked opaque, so it can
// be copied without blending.
//
// Pictures listed in the generated atlas.json (toppings and icons) are parts of a few large
// pages: Get gives the page's texture, and MapToPicture turns texture coordinates within the
// picture into coordinates within its page, so many of them draw in one call. A picture replaced
// by one in an art folder is loaded on its own.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace qz {

class Textures {
public:
    // `screen`: the pixels of what is drawn into, the most a picture is ever shown at; `density`:
    // those pixels per logical screen pixel (a half-size window: 0.5), which every picture is
    // scaled by as it loads.
    Textures(SDL_Renderer* renderer, glm::ivec2 screen, float density = 1.0f);
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // The picture's texture (the placeholder when missing); null only if the renderer fails.
    SDL_Texture* Get(const std::string& path);
    // Texture coordinates of vertices from `from` on, given within the picture `path`, made the
    // coordinates within the texture Get gives for it (a no-op for a picture of its own).
    void MapToPicture(const std::string& path, std::vector<SDL_Vertex>& vertices, size_t from = 0) const;
    // The picture is drawn from an atlas page.
    bool InAtlas(const std::string& path) const;
    // What the picture's texture is loaded under: its atlas page, or the picture itself.
    const std::string& TextureKey(const std::string& path) const;
    // The texture kept under `key`, made from the surface `make` returns on first use (the
    // surface is freed here). Null when `make` gives nothing.
    SDL_Texture* GetOrMake(const std::string& key, const std::function<SDL_Surface*()>& make);
    // Pixel size of a texture.
    static glm::ivec2 SizeOf(SDL_Texture* texture);
    // A picture texture with no transparent pixel.
    bool IsOpaque(SDL_Texture* texture) const;

    // Ends a drawn frame: made textures not used for kKeepFrames drawn frames are dropped.
    void EndFrame();
    // The scene changed: every picture and made texture goes now, so the last scene's and the
    // next one's are never held at once; what the next frame draws loads again as it draws.
    void ReleaseAll();
    // The picture is no longer shown where it was (an image changed picture): it goes at the end
    // of this drawn frame unless something drew it.
    void ReleaseIfUnused(const std::string& path) { maybeUnused_.push_back(TextureKey(path)); }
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
    struct AtlasPart {
        std::string page;
        SDL_FRect uv; // the picture's rectangle in its page, 0..1
    };
    // Scaled by the density, and when `whole` also to fit the screen (an atlas page is not);
    // `madeAt` is the density the picture was made at (a half-size copy is made at 0.5).
    SDL_Surface* FitToScreen(SDL_Surface* picture, bool whole, float madeAt) const;
    // From its half-size copy (half/<path>) on a screen of half the density or less, where
    // there is one.
    SDL_Texture* Load(const std::string& path, bool fit);
    bool TakesHalfCopy(const std::string& path) const;
    void ReadHalfCopies();
    // Destroys the picture unless this frame drew it; `it` then points past it.
    bool ReleaseIfNotDrawn(std::unordered_map<std::string, Picture>::iterator& it);
    // Hands freed picture memory back to the system (a fraction of a millisecond).
    static void GiveBackFreed();
    void ReadAtlas();
    const AtlasPart* PartOf(const std::string& path) const;

    SDL_Renderer* renderer_;
    glm::ivec2 screen_;
    float density_;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<SDL_Texture*, bool> opaque_;
    std::unordered_map<std::string, AtlasPart> atlas_;
    std::unordered_set<std::string> halfCopies_; // pictures that have a half-size copy
    std::unordered_map<std::string, Made> made_;
    std::vector<std::string> maybeUnused_;
    int64_t frame_ = 0;
    uint64_t madeTotal_ = 0;
};

} // namespace qz
