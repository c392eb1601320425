/*
 * Paints the toppings procedurally and saves two pictures of each one. WriteToppings walks the
 * content list and calls DrawTopping for both pictures; that looks up the entry and hands it to
 * DrawPiece, which picks a recipe by look. The recipes stack shapes from back to front on a
 * Canvas, so the order of the fills decides what covers what. Round and jelly-like pieces share
 * the helpers for body, rim and gloss. Positions and sizes are fractions of the radius, with y
 * growing downward, so one recipe serves both picture sizes.
 */
#include "Toppings.h"

#include "AssetWriter.h"
#include "Generators.h"
#include "Palette.h"
#include "Random.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;
using L = content::ToppingLook;

// --- Shared pieces

float Edge(float r) {
    // Outline width grows with the piece but never drops below one pixel: r = 60 gives 4.2, while
    // r = 10 would give 0.7 and is raised to 1.
    return std::max(1.0f, r * 0.07f);
}

// Wraps a paint in another that scales its alpha at each point, so a gradient keeps its colours
// and any transparency it already had. The inner paint is captured by value because the returned
// one is called after this function has ended.
Paint WithOpacity(Paint p, float alpha) {
    return [p, alpha](glm::vec2 q) {
        Color c = p(q);
        c.a *= alpha;
        return c;
    };
}

// The white gloss every round piece gets: a tilted spot top-left and a faint rim light.
void Gloss(Canvas& c, glm::vec2 p, float r, float strength = 1.0f) {
    // The ellipse's own centre is passed again as the pivot, so the spot tilts in place. If the
    // offset changes, both copies must change together or the spot swings away.
    c.Fill(Rotate(Ellipse(p + V(-0.34f, -0.42f) * r, V(0.3f, 0.16f) * r), p + V(-0.34f, -0.42f) * r, -0.6f),
           Hex(0xFFFFFF, 0.85f * strength));
    c.Fill(Circle(p + V(0.06f, -0.62f) * r, 0.07f * r), Hex(0xFFFFFF, 0.7f * strength));
    c.Fill(Arc(p, 0.76f * r, 0.055f * r, 0.35f, 1.35f), Hex(0xFFFFFF, 0.3f * strength));
}

// Draws a shaded ball with outline and gloss. Only the body takes alpha; the rim and the
// highlights keep full strength, so a see-through ball still reads as solid at its edge.
void Sphere(Canvas& c, glm::vec2 p, float r, Color base, float alpha = 1.0f) {
    // The light centre sits about 0.48 r up and left of the middle, so the farthest rim point is
    // about 1.48 r from it. A gradient radius of 1.45 r therefore reaches the dark shade only at
    // the lower right rim.
    const Paint paint =
        Radial(p + V(-0.3f, -0.38f) * r, 1.45f * r, Lighter(base, 0.42f), Darker(base, 0.22f));
    c.FillOutlined(Circle(p, r), WithOpacity(paint, alpha), Darker(base, 0.38f), Edge(r));
    Gloss(c, p, r);
}

// A translucent piece: tinted body, darker rim, a lighter inner glow and the gloss.
void Jelly(Canvas& c, const Shape& s, glm::vec2 p, float r, Color base, float alpha) {
    const Paint body = Linear(p - V(0, r), p + V(0, r), Lighter(base, 0.35f), Darker(base, 0.08f));
    c.FillOutlined(s, WithOpacity(body, alpha), WithAlpha(Darker(base, 0.32f), 0.95f), Edge(r));
    // The glow is the silhouette shrunk by 0.28 r, so parts thinner than that on each side get
    // none. A bear's ears, 0.15 r in radius, stay plain while its head and belly light up.
    c.Fill(Offset(s, -0.28f * r), Hex(0xFFFFFF, 0.16f));
    c.Fill(Capsule(p + V(-0.46f, -0.5f) * r, p + V(0.05f, -0.56f) * r, 0.07f * r), Hex(0xFFFFFF, 0.75f));
    c.Fill(Circle(p + V(0.25f, -0.56f) * r, 0.06f * r), Hex(0xFFFFFF, 0.7f));
}

// Draws eyes, cheeks and a mouth with no background of their own, so it has to come after the
// body. The loop mirrors one side with s = -1 and s = 1, and the mouth's angles are symmetric
// about kPi / 2.
void Face(Canvas& c, glm::vec2 p, float r) {
    for (float s : {-1.0f, 1.0f}) {
        c.Fill(Circle(p + V(0.26f * s, 0) * r, 0.075f * r), kInk);
        c.Fill(Ellipse(p + V(0.46f * s, 0.16f) * r, V(0.13f, 0.07f) * r), Hex(0xFF8FB1, 0.55f));
    }
    c.Fill(Arc(p + V(0, 0.04f) * r, 0.12f * r, 0.028f * r, 0.35f, kPi - 0.35f), kInk);
}

// --- One function per look

void DrawPiece(Canvas& c, const content::Topping& k, glm::vec2 p, float r, int index) {
    const Color base = Hex(k.color);
    // A fresh generator per call, seeded from the index, gives the small picture and the tile the
    // same specks. An extra draw from it inside a recipe shifts the details that come after.
    Random rng(1000 + uint64_t(index));
    switch (k.look) {
    case L::Pearl:
        Sphere(c, p, 0.96f * r, base);
        break;
    case L::JellyCube: {
        // Subtracting or adding a scalar moves x and y alike, which yields two opposite corners:
        // with p = (64, 64) and r = 60 the cube runs from 16 to 112 both ways.
        const Shape cube = RoundRect(p - 0.8f * r, p + 0.8f * r, 0.3f * r);
        Jelly(c, cube, p, r, base, 0.84f);
        for (int i = 0; i < 4; ++i) {
            // The bubbles stay between -0.2 r and 0.5 r in height, below the highlights that Jelly
            // has already painted near -0.5 r.
            const glm::vec2 q = p + V(rng.Range(-0.45f, 0.45f), rng.Range(-0.2f, 0.5f)) * r;
            c.Fill(Ellipse(q, V(0.09f, 0.05f) * r), WithAlpha(Lighter(base, 0.6f), 0.5f));
        }
        break;
    }
    case L::StarJelly:
        // The star is built with a reach of 0.84 r and then grown by 0.1 r, for a nominal 0.94 r,
        // so it fills the piece's circle nearly to the edge.
        Jelly(c, Offset(Star(p + V(0, 0.04f) * r, 0.84f * r, 0.42f * r, 5), 0.1f * r), p, r, base, 0.88f);
        break;
    case L::HeartJelly:
        Jelly(c, Heart(p + V(0, 0.04f) * r, 1.74f * r), p, r, base, 0.88f);
        break;
    case L::RainbowJelly: {
        const Shape bar = RoundRect(p - V(0.86f, 0.68f) * r, p + V(0.86f, 0.68f) * r, 0.36f * r);
        // The gradient starts and ends at the bar's own top and bottom, 0.68 r from the middle, so
        // the first and last colours are not cut off. Changing the bar's height means changing
        // both.
        const Paint bands = LinearStops(p - V(0, 0.68f) * r, p + V(0, 0.68f) * r,
                                        {kStrawberry, kMango, kMatcha, kSky, kTaro});
        c.FillOutlined(bar, WithOpacity(bands, 0.9f), Hex(0xB88FB0), Edge(r));
        c.Fill(Capsule(p + V(-0.55f, -0.32f) * r, p + V(0.2f, -0.34f) * r, 0.07f * r), Hex(0xFFFFFF, 0.75f));
        break;
    }
    case L::Popping: {
        const Shape ball = Circle(p, 0.94f * r);
        // The fill is thinner in the middle, with alpha 0.7, and denser at the rim, with 0.95,
        // which makes the ball look like a skin around liquid.
        c.FillOutlined(ball,
                       Radial(p + V(0.05f, 0.12f) * r, 0.95f * r, WithAlpha(Lighter(base, 0.25f), 0.7f),
                              WithAlpha(base, 0.95f)),
                       Darker(base, 0.22f), Edge(r) * 0.8f);
        c.Fill(Circle(p + V(0.08f, 0.14f) * r, 0.5f * r), WithAlpha(Darker(base, 0.15f), 0.28f));
        c.Fill(Rotate(Ellipse(p + V(-0.3f, -0.4f) * r, V(0.36f, 0.2f) * r), p + V(-0.3f, -0.4f) * r, -0.6f),
               Hex(0xFFFFFF, 0.92f));
        c.Fill(Circle(p + V(0.2f, -0.6f) * r, 0.08f * r), Hex(0xFFFFFF, 0.85f));
        c.Fill(Arc(p, 0.72f * r, 0.07f * r, 0.3f, 1.5f), Hex(0xFFFFFF, 0.45f));
        break;
    }
    case L::Strawberry: {
        const Shape berry = Heart(p + V(0, 0.1f) * r, 1.8f * r);
        c.FillOutlined(berry, Linear(p - V(0, r), p + V(0, r), Lighter(base, 0.18f), Darker(base, 0.1f)),
                       Darker(base, 0.32f), Edge(r));
        // Seed positions in units of r, in rows of 4, 3, 2 and 1 that follow the berry as it
        // narrows towards its tip.
        const glm::vec2 seeds[] = {{-0.45f, -0.25f}, {-0.1f, -0.3f}, {0.28f, -0.28f}, {0.55f, -0.2f},
                                   {-0.3f, 0.05f},   {0.05f, 0.02f}, {0.38f, 0.06f},  {-0.15f, 0.35f},
                                   {0.18f, 0.36f},   {0.0f, 0.62f}};
        for (auto s : seeds)
            c.Fill(Ellipse(p + s * r, V(0.05f, 0.08f) * r), Hex(0xFFE7A3));
        // The leaves go over the finished berry and the stem over the leaves, so their joins are
        // hidden.
        c.FillOutlined(Offset(Star(p + V(0, -0.58f) * r, 0.4f * r, 0.15f * r, 5), 0.05f * r),
                       Solid(Hex(0x7CC65E)), Hex(0x4E9440), Edge(r) * 0.8f);
        c.Fill(Capsule(p + V(0, -0.62f) * r, p + V(0.06f, -0.9f) * r, 0.07f * r), Hex(0x4E9440));
        c.Fill(Rotate(Ellipse(p + V(-0.4f, -0.3f) * r, V(0.16f, 0.08f) * r), p + V(-0.4f, -0.3f) * r, -0.7f),
               Hex(0xFFFFFF, 0.6f));
        break;
    }
    case L::FruitCube: {
        const Shape cube = RoundRect(p - 0.76f * r, p + 0.76f * r, 0.22f * r);
        c.FillOutlined(cube, Linear(p - V(0, r), p + V(0, r), Lighter(base, 0.25f), Darker(base, 0.08f)),
                       Darker(base, 0.3f), Edge(r));
        c.Fill(RoundRect(p + V(-0.6f, -0.62f) * r, p + V(0.6f, -0.32f) * r, 0.14f * r), Hex(0xFFFFFF, 0.32f));
        for (int i = 0; i < 3; ++i) {
            // This y is already in pixels, so the vectors below scale only their x by r and are
            // not multiplied again. The strokes start at -0.1, 0.15 and 0.4 r and drop 0.1 r to
            // the right.
            const float y = (-0.1f + 0.25f * float(i)) * r;
            c.Fill(Capsule(p + V(-0.45f * r, y), p + V(0.4f * r, y + 0.1f * r), 0.03f * r),
                   WithAlpha(Darker(base, 0.15f), 0.5f));
        }
        break;
    }
    case L::Watermelon: {
        const Shape cube = RoundRect(p - 0.76f * r, p + 0.76f * r, 0.22f * r);
        c.FillOutlined(cube, Linear(p - V(0, r), p + V(0, r), Lighter(base, 0.2f), base), Darker(base, 0.3f),
                       Edge(r));
        // The pale rind is filled from 0.42 r down, then the green skin covers it from 0.56 r,
        // which leaves a pale strip 0.14 r high. The rectangles are wider than the cube on
        // purpose: the intersection gives them its rounded corners, and shrinking the cube by the
        // edge width keeps them off its border.
        c.Fill(Intersect(Offset(cube, -Edge(r)), RoundRect(p + V(-1, 0.42f) * r, p + V(1, 1) * r, 0)),
               Hex(0xF4FBE8));
        c.Fill(Intersect(Offset(cube, -Edge(r)), RoundRect(p + V(-1, 0.56f) * r, p + V(1, 1) * r, 0)),
               Hex(0x6DBE5B));
        const glm::vec2 seeds[] = {{-0.35f, -0.25f}, {0.2f, -0.35f}, {-0.05f, 0.1f}, {0.4f, 0.08f}};
        for (auto s : seeds)
            c.Fill(Rotate(Ellipse(p + s * r, V(0.06f, 0.1f) * r), p + s * r, 0.3f), Hex(0x3A2A26));
        c.Fill(RoundRect(p + V(-0.6f, -0.62f) * r, p + V(0.6f, -0.36f) * r, 0.12f * r), Hex(0xFFFFFF, 0.3f));
        break;
    }
    case L::Pineapple: {
        // The corners are uneven so the chunk looks hand-cut, and growing it by 0.16 r adds to its
        // size: the widest corner, at 0.64 r, ends near 0.8 r.
        const Shape chunk = Offset(Polygon({p + V(-0.6f, -0.62f) * r, p + V(0.64f, -0.5f) * r,
                                            p + V(0.5f, 0.62f) * r, p + V(-0.66f, 0.55f) * r}),
                                   0.16f * r);
        c.FillOutlined(chunk, Linear(p - V(0, r), p + V(0, r), Lighter(base, 0.3f), Darker(base, 0.05f)),
                       Hex(0xD9A72E), Edge(r));
        for (int i = 0; i < 7; ++i) {
            const glm::vec2 q = p + V(rng.Range(-0.5f, 0.45f), rng.Range(-0.35f, 0.45f)) * r;
            c.Fill(Capsule(q, q + V(0.12f, 0.04f) * r, 0.035f * r), Hex(0xE0A92F, 0.6f));
        }
        c.Fill(Capsule(p + V(-0.45f, -0.5f) * r, p + V(0.2f, -0.45f) * r, 0.07f * r), Hex(0xFFFFFF, 0.55f));
        break;
    }
    case L::Kiwi: {
        // Painted from the outside in: skin, flesh, pale rays, seeds and last the core.
        c.FillOutlined(Circle(p, 0.97f * r), Solid(Hex(0x9A7A4A)), Hex(0x6E5232), Edge(r));
        c.Fill(Circle(p, 0.86f * r), Radial(p, 0.86f * r, Hex(0xD2EC8E), Hex(0x79BC3A)));
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * 2 * kPi / 12;
            const glm::vec2 dir(std::cos(a), std::sin(a));
            c.Fill(Capsule(p + dir * 0.3f * r, p + dir * 0.72f * r, 0.025f * r), Hex(0xEAF7C8, 0.4f));
        }
        for (int i = 0; i < 14; ++i) {
            // Without the 0.1 shift, seeds 0 and 7 would lie exactly on rays 0 and 6. Each seed is
            // also turned by its own angle so that its long side points away from the core.
            const float a = float(i) * 2 * kPi / 14 + 0.1f;
            const glm::vec2 q = p + glm::vec2(std::cos(a), std::sin(a)) * 0.42f * r;
            c.Fill(Rotate(Ellipse(q, V(0.07f, 0.035f) * r), q, a), Hex(0x2E2620));
        }
        c.Fill(Ellipse(p, V(0.24f, 0.2f) * r), Hex(0xF6F9DC));
        break;
    }
    case L::Citrus: {
        c.FillOutlined(Circle(p, 0.97f * r), Solid(base), Darker(base, 0.25f), Edge(r));
        c.Fill(Circle(p, 0.84f * r), Hex(0xFFF7E4));
        const Shape flesh = Circle(p, 0.76f * r);
        for (int i = 0; i < 8; ++i) {
            const float a0 = float(i) * kPi / 4, a1 = a0 + kPi / 4;
            // The wedge reaches past the flesh so that its straight outer side stays clear of the
            // circle: that side is still 1.2 r * cos(22.5°), about 1.11 r, from the centre against
            // a flesh radius of 0.76 r. The circle alone then shapes the outer edge.
            const Shape wedge = Polygon({p, p + glm::vec2(std::cos(a0), std::sin(a0)) * 1.2f * r,
                                         p + glm::vec2(std::cos(a1), std::sin(a1)) * 1.2f * r});
            // Shrinking each segment by 0.05 r opens a gap of about 0.1 r between neighbours,
            // where the pale disc below shows through as membrane.
            c.Fill(Offset(Intersect(wedge, flesh), -0.05f * r),
                   Radial(p, 0.76f * r, Lighter(base, 0.45f), Lighter(base, 0.12f)));
        }
        c.Fill(Circle(p, 0.1f * r), Hex(0xFFF7E4));
        c.Fill(Arc(p, 0.9f * r, 0.04f * r, kPi * 1.1f, kPi * 1.45f), Hex(0xFFFFFF, 0.6f));
        break;
    }
    case L::PeachSlice: {
        // A plump lens-shaped segment, skin along its lower curve, tipped a little.
        const float tilt = -0.35f;
        // Two circles of radius 1.2 r overlap from -0.25 r to 0.65 r, which makes the lens. The
        // pivot at 0.2 r is the middle of that span, so the tilt does not shift the slice.
        const Shape slice =
            Rotate(Intersect(Circle(p + V(0, -0.55f) * r, 1.2f * r), Circle(p + V(0, 0.95f) * r, 1.2f * r)),
                   p + V(0, 0.2f) * r, tilt);
        // This circle is the slice's lower curve raised by 0.17 r, so a crescent of skin that
        // thick stays visible at the bottom. It needs the same pivot and tilt as the slice, or the
        // skin becomes uneven.
        const Shape flesh = Rotate(Circle(p + V(0, -0.72f) * r, 1.2f * r), p + V(0, 0.2f) * r, tilt);
        c.FillOutlined(slice, Solid(Hex(0xF27F6E)), Hex(0xC95E52), Edge(r));
        c.Fill(Intersect(Offset(slice, -Edge(r)), flesh),
               Linear(p - V(0, 0.3f) * r, p + V(0, 0.5f) * r, Hex(0xFFE6AE), base));
        c.Fill(Rotate(Capsule(p + V(-0.45f, 0.02f) * r, p + V(0.25f, -0.02f) * r, 0.06f * r),
                      p + V(0, 0.2f) * r, tilt),
               Hex(0xFFFFFF, 0.6f));
        break;
    }
    case L::Banana: {
        c.FillOutlined(Circle(p, 0.95f * r), Solid(base), Hex(0xE3C46C), Edge(r) * 1.3f);
        c.Fill(Circle(p, 0.62f * r), Hex(0xFFF7D6));
        for (int i = 0; i < 3; ++i) {
            // Starting at -kPi / 2 puts the first seed straight above the centre, with the others
            // 120 degrees apart.
            const float a = float(i) * 2 * kPi / 3 - kPi / 2;
            c.Fill(Circle(p + glm::vec2(std::cos(a), std::sin(a)) * 0.16f * r, 0.06f * r), Hex(0x8A6A3A));
        }
        c.Fill(Arc(p, 0.8f * r, 0.05f * r, kPi * 1.1f, kPi * 1.45f), Hex(0xFFFFFF, 0.6f));
        break;
    }
    case L::Berry:
        Sphere(c, p, 0.94f * r, base);
        // A pale bloom over the finished ball: both stops have the same colour and only alpha
        // rises, from 0 to 0.28. The centre is moved to the lower right, so the bloom is strongest
        // at the upper left.
        c.Fill(Circle(p, 0.94f * r),
               Radial(p + V(0.2f, 0.2f) * r, r, Hex(0xC9D2F4, 0.0f), Hex(0xC9D2F4, 0.28f)));
        c.FillOutlined(Offset(Star(p + V(0.12f, -0.42f) * r, 0.26f * r, 0.1f * r, 5), 0.03f * r),
                       Solid(Hex(0x2E3570)), Hex(0x232A5A), Edge(r) * 0.5f);
        break;
    case L::Grape:
        Sphere(c, p + V(0, 0.06f) * r, 0.9f * r, base, 0.92f);
        c.Fill(Capsule(p + V(0, -0.8f) * r, p + V(0.1f, -0.98f) * r, 0.08f * r), Hex(0x7A8A3A));
        break;
    case L::Cherry: {
        // The stem starts near (0, -0.17) r, inside the fruit, whose top is at -0.58 r. Stem and
        // leaf must be painted before the ball so that it hides the lower end.
        c.Fill(Arc(p + V(0.75f, -0.05f) * r, 0.75f * r, 0.06f * r, kPi * 1.05f, kPi * 1.45f), Hex(0x6A8A3A));
        c.FillOutlined(
            Rotate(Ellipse(p + V(0.5f, -0.72f) * r, V(0.26f, 0.11f) * r), p + V(0.5f, -0.72f) * r, -0.4f),
            Solid(Hex(0x8CCB5E)), Hex(0x5E9A40), Edge(r) * 0.6f);
        Sphere(c, p + V(0, 0.18f) * r, 0.76f * r, base);
        break;
    }
    case L::Lychee: {
        const Shape ball = Circle(p, 0.95f * r);
        c.FillOutlined(ball,
                       Radial(p + V(-0.2f, -0.3f) * r, 1.3f * r, Hex(0xFFFFFF, 0.95f), Hex(0xE6DCCF, 0.92f)),
                       Hex(0xCFC2B2), Edge(r));
        c.Fill(Circle(p + V(0.08f, 0.12f) * r, 0.5f * r), Hex(0xF3D9D2, 0.35f));
        Gloss(c, p, r, 0.8f);
        break;
    }
    case L::Pudding: {
        const Shape flan = Offset(Polygon({p + V(-0.5f, -0.55f) * r, p + V(0.5f, -0.55f) * r,
                                           p + V(0.74f, 0.6f) * r, p + V(-0.74f, 0.6f) * r}),
                                  0.14f * r);
        c.FillOutlined(flan, Linear(p - V(0, r), p + V(0, r), Hex(0xFFEBA8), Hex(0xF4BE55)), Hex(0xD49A3A),
                       Edge(r));
        // The sauce is a block over the top plus four round drips along its lower edge. The i % 2
        // term lowers every second drip by 0.06 r, so they end at -0.17 r and -0.11 r in turn. The
        // flan's outline later trims the oversized block.
        Shape caramel = RoundRect(p + V(-1, -1) * r, p + V(1, -0.3f) * r, 0);
        for (int i = 0; i < 4; ++i)
            caramel = Union(caramel, Circle(p + V(-0.45f + 0.3f * float(i), -0.3f + 0.06f * float(i % 2)) * r,
                                            0.13f * r));
        c.Fill(Intersect(Offset(flan, -Edge(r)), caramel),
               Linear(p - V(0, r), p - V(0, 0.2f) * r, Hex(0xC9763A), Hex(0xA65A2A)));
        c.Fill(Capsule(p + V(-0.4f, -0.05f) * r, p + V(-0.5f, 0.4f) * r, 0.06f * r), Hex(0xFFFFFF, 0.5f));
        break;
    }
    case L::RedBean: {
        const Shape bean = Rotate(Ellipse(p, V(0.92f, 0.64f) * r), p, -0.4f);
        c.FillOutlined(bean,
                       Radial(p + V(-0.3f, -0.3f) * r, 1.4f * r, Lighter(base, 0.3f), Darker(base, 0.2f)),
                       Darker(base, 0.4f), Edge(r));
        c.Fill(Rotate(Capsule(p + V(0.3f, 0.34f) * r, p + V(0.62f, 0.08f) * r, 0.06f * r), p, 0),
               Hex(0xF6EDE4, 0.9f));
        c.Fill(Rotate(Ellipse(p + V(-0.3f, -0.28f) * r, V(0.24f, 0.1f) * r), p + V(-0.3f, -0.28f) * r, -0.4f),
               Hex(0xFFFFFF, 0.6f));
        break;
    }
    case L::Cookie: {
        c.FillOutlined(Circle(p, 0.95f * r), Radial(p + V(-0.2f, -0.3f) * r, 1.3f * r, Hex(0x5A4640), base),
                       Hex(0x241A17), Edge(r));
        c.Fill(Outline(Circle(p, 0.72f * r), 0.035f * r), Hex(0x6E5A52));
        for (int i = 0; i < 10; ++i) {
            const float a = float(i) * 2 * kPi / 10;
            c.Fill(Circle(p + glm::vec2(std::cos(a), std::sin(a)) * 0.54f * r, 0.07f * r), Hex(0x6E5A52));
        }
        for (int i = 0; i < 4; ++i) {
            // The quarter-pi start places the four dots on the diagonals, at about 0.14 r left or
            // right and above or below the centre.
            const float a = float(i) * kPi / 2 + kPi / 4;
            c.Fill(Ellipse(p + glm::vec2(std::cos(a), std::sin(a)) * 0.2f * r, V(0.1f, 0.1f) * r),
                   Hex(0x6E5A52));
        }
        c.Fill(Arc(p, 0.86f * r, 0.04f * r, kPi * 1.1f, kPi * 1.45f), Hex(0xFFFFFF, 0.25f));
        break;
    }
    case L::Cream: {
        // The layers are joined into one shape before painting, so a single outline runs around
        // the dollop. Filled one by one, each would draw its rim across the layer beneath; the two
        // arcs below bring back only soft folds.
        const Shape dollop = Union(Union(Ellipse(p + V(0, 0.5f) * r, V(0.9f, 0.36f) * r),
                                         Ellipse(p + V(0, 0.08f) * r, V(0.7f, 0.32f) * r)),
                                   Union(Ellipse(p + V(0, -0.3f) * r, V(0.46f, 0.26f) * r),
                                         Capsule(p + V(0, -0.5f) * r, p + V(0.12f, -0.78f) * r, 0.14f * r)));
        c.FillOutlined(dollop, Linear(p - V(0, r), p + V(0, r), kWhite, Hex(0xF6E8D8)), Hex(0xDCC6AE),
                       Edge(r));
        c.Fill(Arc(p + V(0, 0.1f) * r, 0.6f * r, 0.035f * r, kPi * 0.15f, kPi * 0.85f), Hex(0xE6D2BC));
        c.Fill(Arc(p + V(0, -0.28f) * r, 0.38f * r, 0.03f * r, kPi * 0.15f, kPi * 0.85f), Hex(0xE6D2BC));
        c.Fill(Ellipse(p + V(-0.35f, 0.35f) * r, V(0.2f, 0.07f) * r), Hex(0xFFFFFF, 0.9f));
        break;
    }
    case L::ChocoBall:
        Sphere(c, p, 0.95f * r, base);
        for (int i = 0; i < 3; ++i) {
            const float y = (-0.3f + 0.3f * float(i)) * r;
            // The stripes rise to the right by 0.24 r and are cut to a circle of 0.85 r, which
            // keeps their ends inside the ball's 0.95 r edge.
            c.Fill(
                Intersect(Capsule(p + V(-0.8f * r, y + 0.12f * r), p + V(0.8f * r, y - 0.12f * r), 0.06f * r),
                          Circle(p, 0.85f * r)),
                Hex(0xFFE9F0, 0.9f));
        }
        break;
    case L::Marshmallow: {
        const Shape body = RoundRect(p - V(0.74f, 0.64f) * r, p + V(0.74f, 0.64f) * r, 0.4f * r);
        c.FillOutlined(body, Linear(p - V(0, r), p + V(0, r), Lighter(base, 0.4f), base), Darker(base, 0.22f),
                       Edge(r));
        c.Fill(Ellipse(p + V(0, -0.4f) * r, V(0.62f, 0.2f) * r), Hex(0xFFFFFF, 0.55f));
        c.Fill(Capsule(p + V(-0.5f, -0.05f) * r, p + V(-0.5f, 0.3f) * r, 0.06f * r), Hex(0xFFFFFF, 0.5f));
        break;
    }
    case L::Mochi: {
        const Shape body = Ellipse(p + V(0, 0.08f) * r, V(0.94f, 0.82f) * r);
        c.FillOutlined(body, Radial(p + V(-0.2f, -0.3f) * r, 1.4f * r, kWhite, Hex(0xF7DDE3)), Hex(0xE2B9C4),
                       Edge(r));
        for (int i = 0; i < 6; ++i) {
            // The powder dots end above -0.06 r, while the eyes of the face begin at about 0.05 r,
            // so no dot falls on the face.
            const glm::vec2 q = p + V(rng.Range(-0.6f, 0.6f), rng.Range(-0.5f, -0.1f)) * r;
            c.Fill(Circle(q, 0.04f * r), Hex(0xFFFFFF, 0.9f));
        }
        Face(c, p + V(0, 0.12f) * r, r);
        c.Fill(Ellipse(p + V(-0.35f, -0.45f) * r, V(0.22f, 0.1f) * r), Hex(0xFFFFFF, 0.8f));
        break;
    }
    case L::IceCube: {
        const Shape cube = RoundRect(p - 0.8f * r, p + 0.8f * r, 0.22f * r);
        c.FillOutlined(cube, Linear(p - V(r, r), p + V(r, r), Hex(0xF2FBFF, 0.6f), Hex(0xB7E2F8, 0.78f)),
                       Hex(0x8CC7E6), Edge(r));
        c.Fill(RoundRect(p + V(-0.5f, -0.5f) * r, p + V(0.45f, 0.45f) * r, 0.14f * r), Hex(0xFFFFFF, 0.25f));
        c.Fill(Capsule(p + V(-0.55f, -0.2f) * r, p + V(-0.2f, -0.55f) * r, 0.07f * r), Hex(0xFFFFFF, 0.85f));
        c.Fill(Capsule(p + V(0.35f, 0.55f) * r, p + V(0.55f, 0.35f) * r, 0.05f * r), Hex(0xFFFFFF, 0.6f));
        break;
    }
    case L::Flower: {
        const Shape ball = Circle(p, 0.94f * r);
        c.FillOutlined(ball, Radial(p, 0.94f * r, Hex(0xFFF2F6, 0.75f), WithAlpha(base, 0.9f)),
                       Darker(base, 0.2f), Edge(r) * 0.8f);
        for (int i = 0; i < 5; ++i) {
            const float a = float(i) * 2 * kPi / 5 - kPi / 2;
            // Petals of 0.22 r set 0.26 r out overlap their neighbours and leave a small hole of
            // about 0.04 r in the middle. The yellow disc of 0.12 r is painted afterwards to cover
            // it.
            const glm::vec2 q = p + glm::vec2(std::cos(a), std::sin(a)) * 0.26f * r;
            c.FillOutlined(Circle(q, 0.22f * r), Solid(Hex(0xFF8FB5)), Hex(0xE0668F), Edge(r) * 0.5f);
        }
        c.Fill(Circle(p, 0.12f * r), Hex(0xFFD35C));
        Gloss(c, p, r, 0.9f);
        break;
    }
    case L::Gummy: {
        // Head, ears, belly, arms and feet become one silhouette first. Painted separately, the
        // translucent parts would darken where they overlap and show rims inside the body.
        Shape bear =
            Union(Circle(p + V(0, -0.36f) * r, 0.38f * r), Union(Circle(p + V(-0.3f, -0.66f) * r, 0.15f * r),
                                                                 Circle(p + V(0.3f, -0.66f) * r, 0.15f * r)));
        bear = Union(bear, Ellipse(p + V(0, 0.3f) * r, V(0.44f, 0.5f) * r));
        bear = Union(bear, Union(Capsule(p + V(-0.36f, 0.05f) * r, p + V(-0.62f, 0.28f) * r, 0.14f * r),
                                 Capsule(p + V(0.36f, 0.05f) * r, p + V(0.62f, 0.28f) * r, 0.14f * r)));
        bear = Union(bear, Union(Circle(p + V(-0.28f, 0.76f) * r, 0.18f * r),
                                 Circle(p + V(0.28f, 0.76f) * r, 0.18f * r)));
        Jelly(c, bear, p, r, base, 0.88f);
        // Muzzle, eyes and nose follow the jelly body, and the nose comes after the muzzle it sits
        // on.
        c.Fill(Ellipse(p + V(0, -0.26f) * r, V(0.16f, 0.11f) * r), WithAlpha(Lighter(base, 0.5f), 0.9f));
        c.Fill(Circle(p + V(-0.15f, -0.42f) * r, 0.05f * r), kInk);
        c.Fill(Circle(p + V(0.15f, -0.42f) * r, 0.05f * r), kInk);
        c.Fill(Circle(p + V(0, -0.3f) * r, 0.04f * r), kInk);
        break;
    }
    }
}

// Tile backgrounds, used in turn by position in the content list, so inserting a topping changes
// the tint of those after it.
const Color kTileColors[] = {Hex(0xFDE4EC), Hex(0xFFF1CC), Hex(0xE3F3D4),
                             Hex(0xDDEFFB), Hex(0xEDE2F7), Hex(0xF6E9DA)};

} // namespace

// The index must be from 0 to the list's size minus one: the subscript does no check, and a
// negative value would turn into a huge one in the cast.
void DrawTopping(Canvas& canvas, int index, glm::vec2 centre, float radius) {
    DrawPiece(canvas, content::Toppings()[size_t(index)], centre, radius, index);
}

// Writes a bare piece and a framed tile for each topping. Names come from t, but the drawing is
// looked up again through t.index, so that field must equal the entry's place in the list or a
// file would show another topping.
void WriteToppings(AssetWriter& out) {
    const std::vector<content::Topping>& toppings = content::Toppings();
    for (size_t i = 0; i < toppings.size(); ++i) {
        const content::Topping& t = toppings[i];
        // A radius of 60 in a canvas of 128 leaves a margin of 4 pixels around the ball.
        Canvas ball(128, 128);
        DrawTopping(ball, t.index, {64, 64}, 60);
        out.Picture(t.picture, ball);

        Canvas tile(200, 200);
        // The remainder wraps around the six tints, so entry 7 gets tint 1. Using std::size keeps
        // this right when tints are added.
        const Color tint = kTileColors[i % std::size(kTileColors)];
        const Shape box = RoundRect({10, 8}, {190, 186}, 44);
        tile.Shadow(box, kShadow, 7, {0, 5});
        tile.FillOutlined(box, Linear({0, 8}, {0, 186}, Lighter(tint, 0.5f), tint), Darker(tint, 0.22f), 5);
        tile.Fill(RoundRect({28, 20}, {172, 50}, 15), Hex(0xFFFFFF, 0.45f));
        // A faint contact shadow from y = 148 to 168. The ball drawn next ends at 98 + 62 = 160,
        // so it hides the upper part and the rest shows beneath it.
        tile.Fill(Ellipse({100, 158}, {58, 10}), Hex(0x5A3B2E, 0.12f));
        DrawTopping(tile, t.index, {100, 98}, 62);
        out.Picture(t.icon, tile);
    }
}

} // namespace assetgen
