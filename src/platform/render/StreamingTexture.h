#pragma once
// The renderer's copy of pixels that change while they are shown (a camera feed, a video): one
// streaming texture, made again when the size or the renderer changes, and written only when the
// pixels' version moved on.

#include <cstdint>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace qz {

class StreamingTexture {
public:
    StreamingTexture() = default;
    ~StreamingTexture();
    StreamingTexture(const StreamingTexture&) = delete;
    StreamingTexture& operator=(const StreamingTexture&) = delete;

    // The texture for `renderer` holding `pixels` (RGBA rows of `size`, row 0 at the top) as of
    // `version`. Null, with an error line naming `what` (a camera, a
    // render target), when no texture can be made.
    SDL_Texture* Update(SDL_Renderer* renderer, glm::ivec2 size, const uint8_t* pixels, uint64_t version,
                        const std::string& what);
    // Drawn without blending (pictures with no transparency) or with it.
    void SetOpaque(bool opaque);

private:
    SDL_Renderer* renderer_ = nullptr; // the renderer `texture_` belongs to
    SDL_Texture* texture_ = nullptr;
    glm::ivec2 size_{0};
    uint64_t uploaded_ = 0; // version in the texture; 0 for none
    bool opaque_ = false;
};

} // namespace qz
