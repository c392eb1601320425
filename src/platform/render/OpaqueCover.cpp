#include "platform/render/OpaqueCover.h"

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

struct Span {
    float left, right;
};

// Where the row at `y` crosses the convex quad; false when it misses it.
bool SpanAt(const std::array<SDL_FPoint, 4>& quad, float y, Span& out) {
    float left = INFINITY, right = -INFINITY;
    for (size_t i = 0; i < quad.size(); ++i) {
        const SDL_FPoint a = quad[i], b = quad[(i + 1) % quad.size()];
        if (a.y == b.y || (y < a.y && y < b.y) || (y > a.y && y > b.y)) continue;
        const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    if (!(left < right)) return false;
    out = {left, right};
    return true;
}

// A quad's spans at the top and bottom of a band it crosses from edge to edge.
struct Crossing {
    Span top, bottom;
    const std::array<SDL_FPoint, 4>* quad;
};

// Two corners of one are corners of the other, to the bit: the rasteriser then leaves no pixel
// between them. Corners a rounding apart may let a row of pixels through, which must show what is
// behind as before.
bool ShareAnEdge(const std::array<SDL_FPoint, 4>& a, const std::array<SDL_FPoint, 4>& b) {
    int shared = 0;
    for (const SDL_FPoint& p : a)
        for (const SDL_FPoint& q : b)
            shared += p.x == q.x && p.y == q.y ? 1 : 0;
    return shared >= 2;
}

} // namespace

void OpaqueCover::Add(const std::array<SDL_FPoint, 4>& corners) {
    quads_.push_back(corners);
}

std::vector<SDL_Rect> OpaqueCover::ShownRects(int width, int height, float pixel) const {
    std::vector<SDL_Rect> rects;
    std::vector<Crossing> crossings;
    std::vector<Span> covered;
    auto show = [&](float from, float to, int y0, int y1) {
        const int a = std::max(0, int(std::floor(from))), b = std::min(width, int(std::ceil(to)));
        if (b <= a) return;
        // The same columns as the band above: that rectangle grows down.
        for (SDL_Rect& r : rects)
            if (r.x == a && r.w == b - a && r.y + r.h == y0) {
                r.h += y1 - y0;
                return;
            }
        rects.push_back({a, y0, b - a, y1 - y0});
    };
    for (int y0 = 0; y0 < height; y0 += kBand) {
        const int y1 = std::min(height, y0 + kBand);
        // No pixel lies past the screen's edges: a quad that ends there covers up to them.
        const float top = std::max(0.0f, float(y0) - kMargin),
                    bottom = std::min(float(height), float(y1) + kMargin);
        crossings.clear();
        for (const auto& quad : quads_) {
            Crossing c{{}, {}, &quad};
            if (SpanAt(quad, top, c.top) && SpanAt(quad, bottom, c.bottom)) crossings.push_back(c);
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.top.left < b.top.left; });
        // Quads that share an edge and meet at both ends of the band do so at every row between (the
        // gap between two convex quads' facing edges is widest at an end), so together they cover
        // each row from the first one's left edge to the last one's right edge. A convex quad's
        // left edge lies furthest in at one end of the band, its right edge too.
        covered.clear();
        for (size_t first = 0; first < crossings.size();) {
            size_t last = first;
            while (last + 1 < crossings.size() &&
                   crossings[last + 1].top.left <= crossings[last].top.right + kTouch &&
                   crossings[last + 1].bottom.left <= crossings[last].bottom.right + kTouch &&
                   ShareAnEdge(*crossings[last].quad, *crossings[last + 1].quad))
                ++last;
            const float left = std::max(crossings[first].top.left, crossings[first].bottom.left) + kMargin;
            const float right = std::min(crossings[last].top.right, crossings[last].bottom.right) - kMargin;
            if (left < right) covered.push_back({left, right});
            first = last + 1;
        }
        std::sort(covered.begin(), covered.end(),
                  [](const Span& a, const Span& b) { return a.left < b.left; });
        float x = 0.0f; // shown from here on
        for (const Span& s : covered) {
            if (s.left > x) show(x, s.left, y0, y1);
            x = std::max(x, s.right);
        }
        show(x, float(width), y0, y1);
    }
    // Past the screen's edges too: the rounding would otherwise lose the pixels along them.
    const int reach = int(std::ceil(2.0f * std::max(1.0f, pixel)));
    const SDL_Rect screen{0, 0, width, height};
    for (SDL_Rect& r : rects) {
        r = {r.x - reach, r.y - reach, r.w + 2 * reach, r.h + 2 * reach};
        SDL_Rect inside;
        if (SDL_IntersectRect(&r, &screen, &inside) && SDL_RectEquals(&inside, &screen)) r = screen;
    }
    if (rects.size() > kMostRects) {
        // So many pieces would cost more calls than the pixels they spare.
        SDL_Rect box = rects.front();
        for (const SDL_Rect& r : rects)
            SDL_UnionRect(&box, &r, &box);
        rects.assign(1, box);
    }
    return rects;
}

} // namespace qz
