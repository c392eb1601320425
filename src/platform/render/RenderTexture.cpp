#include "platform/render/RenderTexture.h"

#include "platform/runtime/Log.h"

namespace qz {

RenderTexture::~RenderTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

uint8_t* RenderTexture::Pixels(glm::ivec2 size) {
    if (size != size_ || pixels_.empty()) {
        size_ = glm::max(size, glm::ivec2(1));
        // Converters write whole SIMD blocks and may run a little past the last pixel.
        pixels_.assign(size_t(size_.x) * size_t(size_.y) * 4 + kSlack, 0);
    }
    return pixels_.data();
}

void RenderTexture::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    size_ = glm::ivec2(0);
    ++version_;
}

constexpr size_t RenderTexture::kSlack;

uint32_t RenderTexture::At(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= size_.x || y >= size_.y) return 0;
    const uint8_t* p = &pixels_[(size_t(y) * size_t(size_.x) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void RenderTexture::SetOpaque(bool opaque) {
    opaque_ = opaque;
    if (texture_) SDL_SetTextureBlendMode(texture_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SDL_Texture* RenderTexture::GetTexture(SDL_Renderer* renderer) {
    if (pixels_.empty() || !renderer) return nullptr;
    if (renderer != renderer_) {
        // A texture of another renderer is left alone: that renderer may be gone already.
        texture_ = nullptr;
        renderer_ = renderer;
    }
    if (texture_ && textureSize_ != size_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, size_.x,
                                     size_.y);
        if (!texture_) {
            Log::Error("a {} x {} render target could not be made: {}", size_.x, size_.y, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        textureSize_ = size_;
        uploaded_ = 0;
    }
    if (uploaded_ != version_) {
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), size_.x * 4);
        uploaded_ = version_;
    }
    return texture_;
}

} // namespace qz
