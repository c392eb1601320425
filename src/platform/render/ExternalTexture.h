#pragma once
// An SDL texture owned elsewhere, shown by a RawImage as it is.

#include "platform/render/TextureSource.h"

namespace qz {

class ExternalTexture : public TextureSource {
public:
    explicit ExternalTexture(SDL_Texture* texture = nullptr) : texture_(texture) {}
    void Set(SDL_Texture* texture) { texture_ = texture; }
    SDL_Texture* GetTexture(SDL_Renderer*) override { return texture_; }
    glm::ivec2 PixelSize() const override {
        int w = 0, h = 0;
        if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
        return {w, h};
    }

private:
    SDL_Texture* texture_;
};

} // namespace qz
