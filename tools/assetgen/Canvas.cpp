/*
 * Turns shapes, described as signed-distance functions, into pixels and saves them as 8-bit
 * pictures. Paints and shapes are closures that own copies of their inputs, so they can be nested
 * freely and outlive the values they were built from. The painting methods ask a shape for the
 * distance at pixel centres, turn it into coverage, and blend the paint's colour over the float
 * buffer, so later calls land on top of earlier ones. Paints give straight colours but the buffer
 * holds premultiplied ones: colours are multiplied by alpha before blending, and divided by it
 * again on reading or saving.
 */
#include "Canvas.h"

#include "QoiWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends. The two edges must differ, because
// their gap is the divisor.
float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Coverage of a pixel by a shape edge at signed distance d (pixels).
float Cover(float d) {
    // The ramp is one pixel wide and centred on the edge: d = 0 gives 0.5, d = 0.25 gives 0.25,
    // and from d = 0.5 outwards nothing is covered.
    return Clamp01(0.5f - d);
}

glm::vec2 RotateVec(glm::vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Scrambles an index so that neighbouring pixels get unrelated values; the unsigned arithmetic
// wraps on purpose. The same input gives the same output, which keeps the grain repeatable.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

// --- Colours and paints

Color Hex(uint32_t rgb, float alpha) {
    // Takes 0xRRGGBB: 0xFF8000 becomes r = 1, g = 128 / 255 (about 0.5), b = 0.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// Blends straight colours, alpha included. t is not clamped here, so a value outside 0..1 runs
// past a or b; the gradients clamp it first.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}
Color Lighter(Color c, float t) {
    // White is given c's own alpha, so only the colour moves and the transparency stays as it was.
    return Mix(c, {1, 1, 1, c.a}, t);
}
Color Darker(Color c, float t) {
    return Mix(c, {0, 0, 0, c.a}, t);
}

Paint Solid(Color c) {
    return [c](glm::vec2) { return c; };
}

Paint Linear(glm::vec2 p0, glm::vec2 p1, Color c0, Color c1) {
    const glm::vec2 axis = p1 - p0;
    // The floor avoids dividing by zero when p0 and p1 coincide.
    const float len2 = std::max(glm::dot(axis, axis), 1e-6f);
    // Projects p on the axis: from (0, 0) to (0, 100), a point at y = 25 gives 2500 / 10000 =
    // 0.25, whatever its x. The colour is therefore constant across the axis.
    return [=](glm::vec2 p) { return Mix(c0, c1, Clamp01(glm::dot(p - p0, axis) / len2)); };
}

// Needs at least one stop; a single one paints a flat colour. Each segment is eased separately, so
// the gradient has no visible crease at a stop.
Paint LinearStops(glm::vec2 p0, glm::vec2 p1, std::vector<Color> stops) {
    const glm::vec2 axis = p1 - p0;
    const float len2 = std::max(glm::dot(axis, axis), 1e-6f);
    return [=](glm::vec2 p) {
        if (stops.size() == 1) return stops[0];
        const float t = Clamp01(glm::dot(p - p0, axis) / len2) * float(stops.size() - 1);
        // With three stops, 0.75 of the way gives t = 1.5, so i = 1 and the colour is halfway
        // between stops 1 and 2. The limit matters at the far end, where t = 2 must still use the
        // last pair and not read past it.
        const size_t i = std::min(size_t(t), stops.size() - 2);
        return Mix(stops[i], stops[i + 1], SmoothStep(0, 1, t - float(i)));
    };
}

Paint Radial(glm::vec2 centre, float radius, Color c0, Color c1) {
    return [=](glm::vec2 p) { return Mix(c0, c1, Clamp01(glm::length(p - centre) / radius)); };
}

// --- Shapes

Shape Circle(glm::vec2 centre, float radius) {
    return {[=](glm::vec2 p) { return glm::length(p - centre) - radius; }, centre - radius, centre + radius};
}

Shape Ellipse(glm::vec2 centre, glm::vec2 radii) {
    // Gradient-corrected estimate: exact on circles, close enough near the edge elsewhere.
    return {[=](glm::vec2 p) {
                const glm::vec2 q = p - centre;
                const float k0 = glm::length(q / radii);
                const float k1 = glm::length(q / (radii * radii));
                // At the centre the formula below would be 0 / 0, so the depth to the nearest side
                // is returned directly.
                if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
                // For a circle of radius 10 and a point 15 from the centre: k0 = 1.5, k1 = 0.15,
                // and 1.5 * 0.5 / 0.15 = 5 pixels outside.
                return k0 * (k0 - 1.0f) / k1;
            },
            centre - radii, centre + radii};
}

Shape RoundRect(glm::vec2 lo, glm::vec2 hi, float radius) {
    const glm::vec2 c = (lo + hi) * 0.5f;
    const glm::vec2 h = (hi - lo) * 0.5f;
    // A radius larger than half a side is cut down to it, so a 100 x 40 box asked for radius 100
    // gets 20 and becomes a pill.
    const float r = std::min({radius, h.x, h.y});
    return {[=](glm::vec2 p) {
                // q is measured from the inner box whose corners are the centres of the rounding.
                // Outside that box the first term gives the distance to it, inside it the second
                // gives a negative depth; taking off r moves the edge out to the real outline.
                const glm::vec2 q = glm::abs(p - c) - h + r;
                return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            lo, hi};
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return {[=](glm::vec2 p) {
                const glm::vec2 pa = p - a, ba = b - a;
                // h is how far along the line the nearest point lies, held to 0..1 so that points
                // beyond an end measure to that end, which makes it round. If a equals b the floor
                // keeps h at 0 and the shape is a circle.
                const float h = Clamp01(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f));
                return glm::length(pa - ba * h) - radius;
            },
            glm::min(a, b) - radius, glm::max(a, b) + radius};
}

// Needs at least one point, as v[0] seeds both the box and the distance.
Shape Polygon(std::vector<glm::vec2> v) {
    glm::vec2 lo = v[0], hi = v[0];
    for (const auto& p : v) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {[v](glm::vec2 p) {
                float d = glm::dot(p - v[0], p - v[0]);
                float s = 1.0f;
                // j trails i by one and starts at the last point, so the first edge visited is the
                // one that closes the polygon.
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                    const glm::vec2 e = v[j] - v[i], w = p - v[i];
                    const glm::vec2 b = w - e * Clamp01(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f));
                    // Squared distances are compared and the root is taken once at the end.
                    d = std::min(d, glm::dot(b, b));
                    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    // Flips the sign for each edge that a horizontal ray from p crosses: an odd
                    // number of crossings leaves it negative, meaning inside. The half-open test
                    // on y counts a vertex shared by two edges once.
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            lo, hi};
}

Shape Star(glm::vec2 centre, float outer, float inner, int points) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which is up because y points down, and alternates outer and inner
        // vertices. Five points give ten vertices 36 degrees apart.
        const float a = -kPi / 2 + float(i) * kPi / float(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(v);
}

Shape Heart(glm::vec2 centre, float size) {
    // The unit heart spans x -0.6..0.6 and y 0..1.1 with its tip at y = 0 and y pointing up.
    const float s = size / 1.21f;
    return {[=](glm::vec2 q) {
                // Folds the left half onto the right, flips y to point up and adds 0.55 so the
                // middle of the 0..1.1 height falls on the centre. Results are multiplied by s to
                // return to pixels.
                glm::vec2 p = {std::abs(q.x - centre.x) / s, -(q.y - centre.y) / s + 0.55f};
                auto dot2 = [](glm::vec2 a) { return glm::dot(a, a); };
                // Above this diagonal the nearest edge is the round lobe, a circle about (0.25,
                // 0.75).
                if (p.y + p.x > 1.0f)
                    return (std::sqrt(dot2(p - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f) * s;
                // Elsewhere the nearest edge is either the notch at (0, 1) or the straight side
                // running up from the tip along x = y; the sign below tells which side of that
                // line p is on.
                const float d = std::sqrt(
                    std::min(dot2(p - glm::vec2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f))));
                return d * (p.x - p.y > 0 ? 1.0f : -1.0f) * s;
            },
            centre - glm::vec2(0.62f, 0.6f) * s, centre + glm::vec2(0.62f, 0.6f) * s};
}

// a1 must not be less than a0, or only the end caps remain. A span of a full turn or more makes a
// closed ring.
Shape Arc(glm::vec2 centre, float radius, float halfWidth, float a0, float a1) {
    const float span = a1 - a0;
    const glm::vec2 e0 = centre + glm::vec2(std::cos(a0), std::sin(a0)) * radius;
    const glm::vec2 e1 = centre + glm::vec2(std::cos(a1), std::sin(a1)) * radius;
    return {[=](glm::vec2 p) {
                const glm::vec2 q = p - centre;
                float rel = std::atan2(q.y, q.x) - a0;
                // Brings the angle past a0 into 0..2 pi, so arcs may cross the right-hand axis.
                // From 1.5 pi to 2.5 pi, a point at angle 0 gives -1.5 pi, then 0.5 pi, which is
                // within the span of pi.
                rel = std::fmod(rel, 2 * kPi);
                if (rel < 0) rel += 2 * kPi;
                if (rel <= span) return std::abs(glm::length(q) - radius) - halfWidth;
                return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
            },
            centre - radius - halfWidth, centre + radius + halfWidth};
}

Shape Union(Shape a, Shape b) {
    return {[a, b](glm::vec2 p) { return std::min(a.distance(p), b.distance(p)); }, glm::min(a.lo, b.lo),
            glm::max(a.hi, b.hi)};
}

// A point must be inside both, so the larger distance decides, and the boxes' overlap is enough to
// search.
Shape Intersect(Shape a, Shape b) {
    return {[a, b](glm::vec2 p) { return std::max(a.distance(p), b.distance(p)); }, glm::max(a.lo, b.lo),
            glm::min(a.hi, b.hi)};
}

Shape Subtract(Shape a, Shape b) {
    // Negating b's distance turns it inside out. Cutting never enlarges a, so a's box still holds
    // the result.
    return {[a, b](glm::vec2 p) { return std::max(a.distance(p), -b.distance(p)); }, a.lo, a.hi};
}

Shape Offset(Shape s, float amount) {
    // Shrinking keeps the old box: one that is too large only costs some searching, while one too
    // small would cut the shape off.
    return {[s, amount](glm::vec2 p) { return s.distance(p) - amount; }, s.lo - std::max(amount, 0.0f),
            s.hi + std::max(amount, 0.0f)};
}

Shape Rotate(Shape s, glm::vec2 pivot, float angle) {
    // The new box encloses the four turned corners, so it can be looser than the shape and grows
    // with repeated turns.
    const glm::vec2 corners[4] = {s.lo, {s.hi.x, s.lo.y}, s.hi, {s.lo.x, s.hi.y}};
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& c : corners) {
        const glm::vec2 r = pivot + RotateVec(c - pivot, angle);
        lo = glm::min(lo, r);
        hi = glm::max(hi, r);
    }
    // Turns the point back by the opposite angle and asks the unturned shape, which leaves
    // distances unchanged.
    return {[s, pivot, angle](glm::vec2 p) { return s.distance(pivot + RotateVec(p - pivot, -angle)); }, lo,
            hi};
}

Shape Translate(Shape s, glm::vec2 by) {
    return {[s, by](glm::vec2 p) { return s.distance(p - by); }, s.lo + by, s.hi + by};
}

Shape Outline(Shape s, float halfWidth) {
    return {[s, halfWidth](glm::vec2 p) { return std::abs(s.distance(p)) - halfWidth; }, s.lo - halfWidth,
            s.hi + halfWidth};
}

// --- Canvas

Canvas::Canvas(int width, int height, Color background)
    : width_(width), height_(height), px_(size_t(width) * size_t(height) * 4) {
    if (background.a <= 0) return; // the buffer starts clear
    for (size_t i = 0; i < px_.size(); i += 4) {
        // Stored premultiplied, as Blend and the savers expect.
        px_[i] = background.r * background.a;
        px_[i + 1] = background.g * background.a;
        px_[i + 2] = background.b * background.a;
        px_[i + 3] = background.a;
    }
}

void Canvas::FillAll(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Paints are sampled at pixel centres, hence the half.
            const Color c = paint({x + 0.5f, y + 0.5f});
            Blend(size_t(y) * width_ + x, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}, 1.0f);
        }
}

// Shapes are walked in 8 x 8 blocks: one distance at the block centre tells whether the block is
// wholly outside (skipped), wholly inside (no more distances needed) or on the edge. Distances of
// the combined shapes never overstate the true distance, so the test is safe with a small margin.
namespace {
constexpr int kBlock = 8;
// Half the diagonal of a block (about 5.66) plus 1.5 pixels. A centre farther out than this leaves
// every pixel at least 1.5 outside, well beyond the half pixel where coverage ends; the same holds
// inwards.
constexpr float kBlockReach = kBlock * 0.7072f + 1.5f;

struct Box {
    int x0, y0, x1, y1;
};

// Rounds outwards and cuts to the canvas; x1 and y1 are exclusive. A box wholly off the canvas
// gives an empty range, so the loops over it do nothing.
Box Clip(glm::vec2 lo, glm::vec2 hi, float margin, int width, int height) {
    return {std::max(0, int(std::floor(lo.x - margin))), std::max(0, int(std::floor(lo.y - margin))),
            std::min(width, int(std::ceil(hi.x + margin))), std::min(height, int(std::ceil(hi.y + margin)))};
}
} // namespace

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
    const Box b = Clip(shape.lo, shape.hi, 2, width_, height_);
    for (int by = b.y0; by < b.y1; by += kBlock)
        for (int bx = b.x0; bx < b.x1; bx += kBlock) {
            // Blocks at the right and bottom may be cut short, so the centre is taken from the
            // actual extent.
            const int ex = std::min(bx + kBlock, b.x1), ey = std::min(by + kBlock, b.y1);
            const float dc = shape.distance({(bx + ex) * 0.5f, (by + ey) * 0.5f});
            if (dc > kBlockReach) continue;
            const bool inside = dc < -kBlockReach;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) {
                    const glm::vec2 p{x + 0.5f, y + 0.5f};
                    const float cover = (inside ? 1.0f : Cover(shape.distance(p))) * opacity;
                    if (cover <= 0) continue;
                    // The paint is called only for pixels that receive some cover, which matters
                    // for costly paints.
                    const Color c = paint(p);
                    Blend(size_t(y) * width_ + x, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}, cover);
                }
        }
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, Color outline, float width) {
    const Box b = Clip(shape.lo, shape.hi, 2, width_, height_);
    for (int by = b.y0; by < b.y1; by += kBlock)
        for (int bx = b.x0; bx < b.x1; bx += kBlock) {
            const int ex = std::min(bx + kBlock, b.x1), ey = std::min(by + kBlock, b.y1);
            const float dc = shape.distance({(bx + ex) * 0.5f, (by + ey) * 0.5f});
            if (dc > kBlockReach) continue;
            // Shifting by the width tests against the ring's inner edge, so a core block needs
            // neither outline nor distances per pixel.
            const bool core = dc + width < -kBlockReach; // wholly inside the outline ring
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) {
                    const glm::vec2 p{x + 0.5f, y + 0.5f};
                    Color c;
                    float cover = 1.0f;
                    if (core) {
                        c = paint(p);
                    } else {
                        const float d = shape.distance(p);
                        cover = Cover(d);
                        if (cover <= 0) continue;
                        // Cover(d + width) is the share of paint. With a width of 4: at d = -1 it
                        // is 0 (all outline), at d = -4 it is 0.5, at d = -10 it is 1 (all paint).
                        c = Mix(outline, paint(p), Cover(d + width));
                    }
                    Blend(size_t(y) * width_ + x, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}, cover);
                }
        }
}

void Canvas::FillRows(const std::function<Color(float)>& rowColor) {
    for (int y = 0; y < height_; ++y) {
        // One colour call and one premultiply serve the whole row; translucent rows still let the
        // old picture show through.
        const Color c = rowColor(y + 0.5f);
        const Color pre{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        for (int x = 0; x < width_; ++x)
            Blend(size_t(y) * width_ + x, pre, 1.0f);
    }
}

void Canvas::Shadow(const Shape& shape, Color color, float blur, glm::vec2 offset) {
    // The fade reaches `blur` pixels beyond the edge, so the box grows by that much and the block
    // tests below widen likewise.
    const Box b = Clip(shape.lo + offset, shape.hi + offset, blur + 2, width_, height_);
    const Color pre{color.r * color.a, color.g * color.a, color.b * color.a, color.a};
    for (int by = b.y0; by < b.y1; by += kBlock)
        for (int bx = b.x0; bx < b.x1; bx += kBlock) {
            const int ex = std::min(bx + kBlock, b.x1), ey = std::min(by + kBlock, b.y1);
            const float dc = shape.distance(glm::vec2{(bx + ex) * 0.5f, (by + ey) * 0.5f} - offset);
            if (dc > blur + kBlockReach) continue;
            const bool inside = dc < -blur - kBlockReach;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) {
                    // The fade is centred on the edge and spans `blur` to either side. With a blur
                    // of 10 the cover is 0.5 at the edge, about 0.16 at 5 pixels out and 0 at 10.
                    const float cover =
                        inside ? 1.0f
                               : 1.0f - SmoothStep(-blur, blur,
                                                   shape.distance(glm::vec2{x + 0.5f, y + 0.5f} - offset));
                    if (cover > 0) Blend(size_t(y) * width_ + x, pre, cover);
                }
        }
}

// `size` must be above zero on both axes, as it is a divisor. `src` must be another canvas, since
// its pixels are read while this one's change. The mask is measured in this canvas's pixels, not
// the source's.
void Canvas::Draw(const Canvas& src, glm::vec2 lo, glm::vec2 size, const Shape* mask, float opacity) {
    const int x0 = std::max(0, int(std::floor(lo.x)));
    const int y0 = std::max(0, int(std::floor(lo.y)));
    const int x1 = std::min(width_, int(std::ceil(lo.x + size.x)));
    const int y1 = std::min(height_, int(std::ceil(lo.y + size.y)));
    const float sx = float(src.width_) / size.x;
    const float sy = float(src.height_) / size.y;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            // Shrinking on either axis is enough to average on both; at equal size the bilinear
            // path is taken.
            if (sx > 1.0f || sy > 1.0f) {
                // Shrinking: average the source pixels under this pixel's footprint.
                const float fx0 = (x - lo.x) * sx, fx1 = fx0 + sx;
                const float fy0 = (y - lo.y) * sy, fy1 = fy0 + sy;
                float total = 0;
                for (int v = std::max(0, int(fy0)); v < std::min(src.height_, int(std::ceil(fy1))); ++v) {
                    // Source pixels partly under the footprint count by their overlap. Halving a
                    // 4-pixel row gives the first pixel the range 0..2, so source pixels 0 and 1
                    // weigh 1 each.
                    const float wy = std::min(fy1, v + 1.0f) - std::max(fy0, float(v));
                    for (int u = std::max(0, int(fx0)); u < std::min(src.width_, int(std::ceil(fx1))); ++u) {
                        const float w = wy * (std::min(fx1, u + 1.0f) - std::max(fx0, float(u)));
                        const float* s = &src.px_[(size_t(v) * src.width_ + u) * 4];
                        for (int k = 0; k < 4; ++k)
                            acc[k] += s[k] * w;
                        total += w;
                    }
                }
                // Dividing by the weight actually gathered keeps borders from darkening where the
                // footprint hangs over the source's edge.
                if (total <= 0) continue;
                for (float& a : acc)
                    a /= total;
            } else {
                // Shifts by half a pixel so that centres line up. At equal size and a whole-number
                // `lo` this lands exactly on source pixels: with lo.x = 2, x = 5 reads 5.5 - 2 -
                // 0.5 = 3, a plain copy.
                const float fx = std::clamp((x + 0.5f - lo.x) * sx - 0.5f, 0.0f, src.width_ - 1.0f);
                const float fy = std::clamp((y + 0.5f - lo.y) * sy - 0.5f, 0.0f, src.height_ - 1.0f);
                // Keeps a right-hand neighbour available; a source one pixel wide uses the same
                // pixel twice.
                const int u = std::min(int(fx), src.width_ - 2 < 0 ? 0 : src.width_ - 2);
                const int v = std::min(int(fy), src.height_ - 2 < 0 ? 0 : src.height_ - 2);
                const float tx = fx - u, ty = fy - v;
                const int u1 = std::min(u + 1, src.width_ - 1), v1 = std::min(v + 1, src.height_ - 1);
                const float* a = &src.px_[(size_t(v) * src.width_ + u) * 4];
                const float* b = &src.px_[(size_t(v) * src.width_ + u1) * 4];
                const float* c = &src.px_[(size_t(v1) * src.width_ + u) * 4];
                const float* d = &src.px_[(size_t(v1) * src.width_ + u1) * 4];
                for (int k = 0; k < 4; ++k)
                    acc[k] = (a[k] * (1 - tx) + b[k] * tx) * (1 - ty) + (c[k] * (1 - tx) + d[k] * tx) * ty;
            }
            // The mask is only asked where the source shows, which keeps sparse layers cheap.
            if (acc[3] <= 0) continue;
            float cover = opacity;
            if (mask) cover *= Cover(mask->distance({x + 0.5f, y + 0.5f}));
            if (cover <= 0) continue;
            // The samples are already premultiplied, so they go in as they are, unlike a paint's
            // colours.
            Blend(size_t(y) * width_ + x, {acc[0], acc[1], acc[2], acc[3]}, cover);
        }
}

void Canvas::Grain(float strength, uint32_t seed) {
    for (size_t i = 0; i < size_t(width_) * height_; ++i) {
        // The low 16 bits become -0.5..0.5 times the strength, so 0.04 moves a pixel by at most
        // 0.02. The pattern follows the pixel index, so it changes with the canvas width as well
        // as the seed.
        const float n = (float(Hash(uint32_t(i) * 2654435761U ^ seed) & 0xffff) / 65535.0f - 0.5f) * strength;
        float* d = &px_[i * 4];
        // The same amount goes to all three channels, giving brightness noise rather than coloured
        // specks. Scaling by alpha and clamping to it keeps the colour valid as premultiplied and
        // leaves clear pixels clear.
        for (int k = 0; k < 3; ++k)
            d[k] = std::clamp(d[k] + n * d[3], 0.0f, d[3]);
    }
}

// Does no range check: x and y must lie inside the canvas. Clear pixels return all zeros, which
// avoids dividing by zero alpha.
Color Canvas::At(int x, int y) const {
    const float* d = &px_[(size_t(y) * width_ + x) * 4];
    if (d[3] <= 0) return {0, 0, 0, 0};
    return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

std::vector<uint8_t> Canvas::Bytes(int& channels) const {
    // Plain rounding: a dither would hide faint banding but doubles the encoding time, and the
    // pastel gradients step by single levels that do not show.
    bool opaque = true;
    // The 0.999 threshold allows for float error from blending; such an alpha would round to 255
    // anyway, so dropping the channel loses nothing.
    for (size_t i = 3; i < px_.size() && opaque; i += 4)
        opaque = px_[i] >= 0.999f;
    channels = opaque ? 3 : 4;
    std::vector<uint8_t> bytes(size_t(width_) * height_ * channels);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const size_t i = size_t(y) * width_ + x;
            const float* d = &px_[i * 4];
            const float a = Clamp01(d[3]);
            uint8_t* o = &bytes[i * channels];
            // Undoes the premultiplying and scales to bytes in one step: a stored 0.25 at alpha
            // 0.5 gives 0.25 * 510 = 127.5, written as 128.
            const float scale = a > 0 ? 255.0f / a : 0.0f;
            for (int k = 0; k < 3; ++k)
                o[k] = uint8_t(std::clamp(d[k] * scale, 0.0f, 255.0f) + 0.5f);
            if (!opaque) o[3] = uint8_t(std::min(255.0f, a * 255.0f + 0.5f));
        }
    return bytes;
}

bool Canvas::SaveQoi(const std::string& path, std::string& error) const {
    int channels = 4;
    const std::vector<uint8_t> bytes = Bytes(channels);
    // The qualifier is needed because the method's own name hides the free function.
    return assetgen::SaveQoi(path, bytes, width_, height_, channels, error);
}

bool Canvas::SavePng(const std::string& path, std::string& error) const {
    int channels = 4;
    std::vector<uint8_t> bytes = Bytes(channels);
    const bool opaque = channels == 3;
    // The surface borrows the bytes instead of copying them, so the vector must live until the
    // surface is freed. Rows are packed without padding, so the pitch is width times channels.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width_, height_, channels * 8, width_ * channels,
                                           opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(surface, path.c_str());
    // Freed before the result is checked, so success and failure both release it.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace assetgen
