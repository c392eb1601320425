#include "platform/render/StreamingTexture.h"

#include "platform/runtime/Log.h"

namespace qz {

StreamingTexture::~StreamingTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void StreamingTexture::SetOpaque(bool opaque) {
    opaque_ = opaque;
    if (texture_) SDL_SetTextureBlendMode(texture_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SDL_Texture* StreamingTexture::Update(SDL_Renderer* renderer, glm::ivec2 size, const uint8_t* pixels,
                                      uint64_t version, const std::string& what) {
    if (!renderer || !pixels || size.x <= 0 || size.y <= 0) return nullptr;
    if (renderer != renderer_) {
        // A texture of another renderer is left alone: that renderer may be gone already.
        texture_ = nullptr;
        renderer_ = renderer;
    }
    if (texture_ && size != size_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
        if (!texture_) {
            Log::Error("\"{}\": no {} x {} texture for its picture: {}", what, size.x, size.y,
                       SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        size_ = size;
        uploaded_ = 0;
    }
    if (uploaded_ != version) {
        SDL_UpdateTexture(texture_, nullptr, pixels, size.x * 4);
        uploaded_ = version;
    }
    return texture_;
}

} // namespace qz
