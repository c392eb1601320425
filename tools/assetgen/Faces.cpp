/*
 * Paints an animal head from plain shapes, back to front: ears, head, eyes with cheeks, muzzle,
 * mouth, nose and, for the cat, whiskers. Later fills cover earlier ones, so the order of the
 * calls is part of the picture. No state is kept between calls: the same arguments give the same
 * face, and a talking or blinking one comes from varying the two openness values.
 */
#include "Faces.h"

#include "Palette.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr float kPi = 3.14159265f;

glm::vec2 V(float x, float y) {
    return {x, y};
}

} // namespace

// A kind outside 0 to 3 gets the bear's colour here, but the pointed ears of the last branch in
// DrawAnimalFace.
Color FurOf(int kind) {
    if (kind == 1 || kind == 3) return Hex(0xFFFFFF);
    if (kind == 2) return kMango;
    return kMilkTea;
}

void DrawAnimalFace(Canvas& c, int kind, glm::vec2 face, float scale, float mouthOpen, float eyesOpen) {
    const float s = scale;
    // Turns offsets at scale 1 into canvas pixels. Lengths don't pass through it and need their
    // own factor `s`.
    auto at = [&](float x, float y) { return face + s * V(x, y); };
    const Color fur = FurOf(kind);
    Color inner = kCream;
    if (kind == 1) inner = Hex(0xFFC9D9);
    if (kind == 3) inner = Hex(0x4A3A3A);
    const Color dark = Hex(0x4A3A3A);
    // Ears by kind: round (bear), long (bunny), pointed (cat), dark round (panda).
    for (float side : {-1.0f, 1.0f}) {
        Shape ear, earInner;
        if (kind == 0 || kind == 3) {
            ear = Circle(at(side * 58, -62), 30 * s);
            earInner = Circle(at(side * 58, -62), 16 * s);
        } else if (kind == 1) {
            ear = Rotate(Ellipse(at(side * 34, -88), s * V(22, 48)), at(side * 34, -88), side * 0.15f);
            earInner = Rotate(Ellipse(at(side * 34, -88), s * V(10, 34)), at(side * 34, -88), side * 0.15f);
        } else {
            ear = Offset(Polygon({at(side * 30, -60), at(side * 80, -100), at(side * 76, -30)}), 8 * s);
            earInner = Polygon({at(side * 44, -58), at(side * 72, -82), at(side * 70, -46)});
        }
        c.FillOutlined(ear, Solid(kind == 3 ? dark : fur), kInk, 5 * s);
        c.Fill(earInner, kind == 3 ? Hex(0x6A5858) : inner);
    }
    c.FillOutlined(Ellipse(face, s * V(86, 76)), Radial(at(-20, -30), 120 * s, Lighter(fur, 0.4f), fur), kInk,
                   5 * s);
    for (float side : {-1.0f, 1.0f}) {
        if (kind == 3)
            c.Fill(Rotate(Ellipse(at(side * 34, -6), s * V(22, 16)), at(side * 34, -6), side * 0.5f), dark);
        if (eyesOpen > 0.5f) {
            c.Fill(Circle(at(side * 32, -4), 9 * s), kind == 3 ? kWhite : kInk);
            // The glint shifts left on both eyes instead of mirroring with `side`, so the light
            // seems to come from one direction.
            c.Fill(Circle(at(side * 32 - 3, -8), 3 * s), kind == 3 ? kInk : kWhite);
        } else {
            // Shut: a soft downward curve.
            c.Fill(Arc(at(side * 32, -10), 9 * s, 2.5f * s, 0.4f, kPi - 0.4f), kind == 3 ? kWhite : kInk);
        }
        c.Fill(Ellipse(at(side * 56, 20), s * V(14, 8)), Hex(0xFF8FB1, 0.55f));
    }
    c.Fill(Ellipse(at(0, 18), s * V(24, 16)),
           kind == 2 || kind == 0 ? Lighter(fur, 0.5f) : Hex(0xFFFFFF, 0.0f));
    if (mouthOpen > 0.05f) {
        // Talking: an open mouth under the nose, its tongue showing as it opens wide.
        const glm::vec2 m = at(0, 27 + 3 * mouthOpen);
        // These radii are already in pixels: at scale 1, `mouthOpen` 1 gives 14 x 14 and 0.1 gives
        // 10.4 x 4.1.
        const glm::vec2 r = s * V(10 + 4 * mouthOpen, 3 + 11 * mouthOpen);
        c.Fill(Ellipse(m, r + V(2.5f, 2.5f) * s), kInk);
        c.Fill(Ellipse(m, r), Hex(0x8A3B4A));
        // The tongue would reach 1.15 times r.y below the centre, so the intersection trims it to
        // the mouth.
        c.Fill(Intersect(Ellipse(m + V(0, r.y * 0.55f), V(r.x * 0.8f, r.y * 0.6f)), Ellipse(m, r)),
               Hex(0xFF8FA8));
    } else {
        c.Fill(Arc(at(-8, 18), 8 * s, 2.5f * s, 0.2f, kPi - 0.2f), kInk);
        c.Fill(Arc(at(8, 18), 8 * s, 2.5f * s, 0.2f, kPi - 0.2f), kInk);
    }
    // Drawn after the mouth, because a wide open one reaches up behind the nose.
    c.Fill(Ellipse(at(0, 12), s * V(9, 6)), kInk);
    if (kind == 2)
        for (float side : {-1.0f, 1.0f})
            for (float dy : {-4.0f, 8.0f})
                c.Fill(Capsule(at(side * 52, 10 + dy), at(side * 86, 4 + dy * 1.6f), 2 * s), kInk);
}

} // namespace assetgen
