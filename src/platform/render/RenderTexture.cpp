#include "platform/render/RenderTexture.h"

namespace qz {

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
    texture_.SetOpaque(opaque);
}

SDL_Texture* RenderTexture::GetTexture(SDL_Renderer* renderer) {
    if (pixels_.empty()) return nullptr;
    return texture_.Update(renderer, size_, pixels_.data(), version_, "render target");
}

} // namespace qz
