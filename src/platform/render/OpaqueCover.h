#pragma once
// Where the world's opaque sprites leave the screen to show through. A sprite copied without
// blending replaces every pixel it covers, so what is drawn before it (the canvases behind the
// world) need only be drawn outside it. The screen is taken in bands of rows: a band's covered
// spans are where every row of the band lies inside an opaque quad, or inside quads that share an
// edge exactly (tiles laid side by side), a little in from their edges, so a pixel left out is
// surely drawn over. The rectangles shown reach two of the drawn pixels past what
// they must hold: a clip rectangle scaled to the window is rounded to its pixels.

#include <array>
#include <vector>

#include <SDL.h>

namespace qz {

class OpaqueCover {
public:
    static constexpr int kBand = 96;         // rows of screen pixels
    static constexpr float kMargin = 2.0f;   // screen pixels kept in from a quad's edges
    static constexpr float kTouch = 0.01f;   // spans of quads sharing an edge meet this close
    static constexpr size_t kMostRects = 24; // more pieces than this: their bounding box

    void Clear() { quads_.clear(); }
    // A convex quad in screen pixels, corners in order around it, that is drawn opaque.
    void Add(const std::array<SDL_FPoint, 4>& corners);
    bool empty() const { return quads_.empty(); }

    // Rectangles of the screen (width x height pixels) holding every pixel no opaque quad surely
    // covers: the whole screen without quads, none when they cover it all. `pixel`: screen pixels
    // to a pixel drawn (2 in a half-size window).
    std::vector<SDL_Rect> ShownRects(int width, int height, float pixel = 1.0f) const;

private:
    std::vector<std::array<SDL_FPoint, 4>> quads_;
};

} // namespace qz
