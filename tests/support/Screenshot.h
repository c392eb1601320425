#pragma once
// A saved screenshot of the 1080 x 1920 screen, read back for its pixels (y counts from the top).

#include <cstdint>
#include <string>

#include <SDL_image.h>

struct Pixel {
    int r, g, b;
};

class Screenshot {
public:
    explicit Screenshot(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Screenshot() { SDL_FreeSurface(surface_); }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool ok() const { return surface_ && surface_->w == 1080 && surface_->h == 1920; }
    Pixel At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};
