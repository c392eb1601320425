#pragma once
// A picture that something draws into each frame (a video player) and a RawImage shows: RGBA
// pixels kept here, uploaded to the renderer's texture only when they changed. Released, it holds
// no pixels and shows nothing.

#include <cstdint>
#include <vector>

#include "platform/render/StreamingTexture.h"
#include "platform/render/TextureSource.h"

namespace qz {

class RenderTexture : public TextureSource {
public:
    RenderTexture() = default;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // Pixels to write into: `size` RGBA pixels, row by row from the top (4 bytes each, R first).
    // Sized again (and cleared to transparent) when the size changes. kSlack bytes follow the last
    // pixel.
    uint8_t* Pixels(glm::ivec2 size);
    static constexpr size_t kSlack = 256;
    // The pixels were written: the next draw uploads them.
    void MarkChanged() { ++version_; }
    // Drops the pixels: the texture shows nothing until it is written again.
    void Release();
    bool Empty() const { return pixels_.empty(); }
    // Straight RGBA at a pixel (0 outside or when empty), for tests.
    uint32_t At(int x, int y) const;
    uint64_t version() const { return version_; }

    // Drawn without blending: for pictures with no transparency (a video), about three times
    // cheaper on a software renderer.
    void SetOpaque(bool opaque);
    bool opaque() const { return opaque_; }

    SDL_Texture* GetTexture(SDL_Renderer* renderer) override;
    glm::ivec2 PixelSize() const override { return pixels_.empty() ? glm::ivec2(0) : size_; }

private:
    std::vector<uint8_t> pixels_;
    glm::ivec2 size_{0};
    uint64_t version_ = 1;
    bool opaque_ = false;
    StreamingTexture texture_;
};

} // namespace qz
