#pragma once
// An RGBA picture drawn with signed-distance shapes: every shape is a function that tells how far a
// point lies outside it (negative inside), so edges, outlines and soft shadows all come from the
// same distance and are anti-aliased without supersampling.

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

constexpr float kPi = 3.14159265f;

// A point in a picture's pixels, x right and y down: the short form every drawing uses.
inline glm::vec2 V(float x, float y) {
    return {x, y};
}

// Straight (not premultiplied) colour, every channel 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, float alpha);
Color Lighter(Color c, float t); // t of the way towards white
Color Darker(Color c, float t);  // t of the way towards black

// Colour at a point in canvas pixels.
using Paint = std::function<Color(glm::vec2)>;

Paint Solid(Color c);
// c0 at p0 blending to c1 at p1, clamped beyond both ends.
Paint Linear(glm::vec2 p0, glm::vec2 p1, Color c0, Color c1);
// Evenly spaced colour stops from p0 to p1.
Paint LinearStops(glm::vec2 p0, glm::vec2 p1, std::vector<Color> stops);
// c0 at the centre blending to c1 at `radius` pixels.
Paint Radial(glm::vec2 centre, float radius, Color c0, Color c1);

// A shape: signed distance in pixels (negative inside) and a bounding box that holds everything
// closer than zero. The box is only a hint of where to look; painting adds a margin for edges.
struct Shape {
    std::function<float(glm::vec2)> distance;
    glm::vec2 lo{0, 0};
    glm::vec2 hi{0, 0};
};

Shape Circle(glm::vec2 centre, float radius);
Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
// Axis-aligned box from lo to hi with corners rounded by `radius` pixels.
Shape RoundRect(glm::vec2 lo, glm::vec2 hi, float radius);
// A thick line from a to b with round ends.
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
// A closed polygon, any winding; self-intersections use the even-odd rule.
Shape Polygon(std::vector<glm::vec2> points);
// A regular star with `points` tips, the first one straight up.
Shape Star(glm::vec2 centre, float outer, float inner, int points);
// A heart centred on `centre`, `size` pixels wide.
Shape Heart(glm::vec2 centre, float size);
// Arc of a ring: centre, mid radius, half thickness, from angle a0 to a1 (radians, 0 = right,
// growing clockwise on screen because y points down). Round ends.
Shape Arc(glm::vec2 centre, float radius, float halfWidth, float a0, float a1);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape by `amount` pixels.
Shape Offset(Shape s, float amount);
// Turns a shape by `angle` radians about `pivot`.
Shape Rotate(Shape s, glm::vec2 pivot, float angle);
Shape Translate(Shape s, glm::vec2 by);
// A band of `halfWidth` pixels either side of the shape's edge.
Shape Outline(Shape s, float halfWidth);

class Canvas {
public:
    Canvas(int width, int height, Color background = {});

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills the whole canvas, blending over what is there.
    void FillAll(const Paint& paint);
    // Fills every row with one colour per row (y in pixels): the fast way to lay a vertical gradient.
    void FillRows(const std::function<Color(float)>& rowColor);
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Shape& shape, Color color) { Fill(shape, Solid(color)); }
    // Fills with `paint` and rings the edge with a `width` pixel outline inside the shape.
    void FillOutlined(const Shape& shape, const Paint& paint, Color outline, float width);
    // A soft shadow: full `color` well inside, fading over `blur` pixels around the edge.
    void Shadow(const Shape& shape, Color color, float blur, glm::vec2 offset = {0, 0});
    // Draws another canvas scaled into the box at `lo` of size `size`, area-averaged when
    // shrinking, bilinear when growing; `mask` (optional) limits where it lands.
    void Draw(const Canvas& src, glm::vec2 lo, glm::vec2 size, const Shape* mask = nullptr,
              float opacity = 1.0f);
    // Adds soft film grain of the given strength (0..1) with a fixed seed, for large smooth areas.
    void Grain(float strength, uint32_t seed);

    // Straight RGBA at a pixel, for tests and resampling.
    Color At(int x, int y) const;

    // Writes an 8-bit RGBA PNG (RGB when wholly opaque); false (with `error` set) when the file
    // cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;
    // The same pixels as a QOI file, which decodes a few times faster.
    bool SaveQoi(const std::string& path, std::string& error) const;

private:
    // Straight 8-bit RGBA, or RGB (`channels` 3) when every pixel is opaque.
    std::vector<uint8_t> Bytes(int& channels) const;
    // Blends premultiplied `src` scaled by `cover` over pixel i.
    void Blend(size_t i, Color src, float cover) {
        const float a = src.a * cover;
        float* d = &px_[i * 4];
        d[0] = src.r * cover + d[0] * (1 - a);
        d[1] = src.g * cover + d[1] * (1 - a);
        d[2] = src.b * cover + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }

    int width_;
    int height_;
    std::vector<float> px_; // premultiplied RGBA, row by row
};

} // namespace assetgen
