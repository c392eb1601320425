#pragma once
// Something that hands the renderer a picture each frame that it owns itself: a camera feed, a
// video clip. A RawImage shows it; headless runs without a renderer still get its pixel size.

#include <SDL.h>
#include <glm/glm.hpp>

namespace qz {

class TextureSource {
public:
    virtual ~TextureSource() = default;
    // The current picture for `renderer`, or null when there is none yet.
    virtual SDL_Texture* GetTexture(SDL_Renderer* renderer) = 0;
    // Pixel size of the picture (0 x 0 when there is none).
    virtual glm::ivec2 PixelSize() const = 0;
};

} // namespace qz
