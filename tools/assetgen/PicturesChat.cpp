// Pieces of the chat and video-call screens: bubbles, question chips, the typing indicator and
// the characters' round portraits.

#include "AssetWriter.h"
#include "Generators.h"
#include "Palette.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

constexpr float kPi = 3.14159265f;

glm::vec2 V(float x, float y) {
    return {x, y};
}

// A speech bubble whose tail sits in a bottom corner, so the middle can be stretched.
Canvas Bubble(Color fill, Color edge, bool tailLeft) {
    Canvas c(600, 200);
    const float tx = tailLeft ? 40.0f : 560.0f, dir = tailLeft ? -1.0f : 1.0f;
    const Shape body =
        Union(RoundRect(V(20, 12), V(580, 172), 60),
              Offset(Polygon({V(tx - dir * 40, 140), V(tx + dir * 14, 188), V(tx - dir * 2, 130)}), 4));
    c.Shadow(body, Hex(0x5A3B2E, 0.18f), 6, V(0, 5));
    c.FillOutlined(body, Linear(V(0, 12), V(0, 190), Lighter(fill, 0.3f), fill), edge, 4);
    return c;
}

// The round portrait of a character: an animal face on a pastel disc.
Canvas Avatar(int kind) {
    Canvas c(256, 256);
    const glm::vec2 m(128, 128);
    const Color discs[] = {kSky, kMatcha, kTaro, kStrawberry};
    const Color disc = discs[kind % 4];
    c.Shadow(Circle(m, 118), kShadow, 6, V(0, 5));
    c.FillOutlined(Circle(m, 118), Radial(m - V(30, 40), 200, Lighter(disc, 0.45f), disc), kWhite, 8);
    c.Fill(Outline(Circle(m, 118), 2), Darker(disc, 0.25f));

    Color fur = kMilkTea, inner = kCream;
    if (kind == 1) fur = Hex(0xFFFFFF), inner = Hex(0xFFC9D9);
    if (kind == 2) fur = kMango, inner = kCream;
    if (kind == 3) fur = Hex(0xFFFFFF), inner = Hex(0x4A3A3A);
    const glm::vec2 face = m + V(0, 18);
    // Ears by kind: round (bear), long (bunny), pointed (cat), dark round (panda).
    for (float s : {-1.0f, 1.0f}) {
        Shape ear, earInner;
        if (kind == 0 || kind == 3) {
            ear = Circle(face + V(s * 58, -62), 30);
            earInner = Circle(face + V(s * 58, -62), 16);
        } else if (kind == 1) {
            ear = Rotate(Ellipse(face + V(s * 34, -88), V(22, 48)), face + V(s * 34, -88), s * 0.15f);
            earInner = Rotate(Ellipse(face + V(s * 34, -88), V(10, 34)), face + V(s * 34, -88), s * 0.15f);
        } else {
            ear = Offset(Polygon({face + V(s * 30, -60), face + V(s * 80, -100), face + V(s * 76, -30)}), 8);
            earInner = Polygon({face + V(s * 44, -58), face + V(s * 72, -82), face + V(s * 70, -46)});
        }
        c.FillOutlined(ear, Solid(kind == 3 ? Hex(0x4A3A3A) : fur), kInk, 5);
        c.Fill(earInner, kind == 3 ? Hex(0x6A5858) : inner);
    }
    c.FillOutlined(Ellipse(face, V(86, 76)), Radial(face - V(20, 30), 120, Lighter(fur, 0.4f), fur), kInk, 5);
    for (float s : {-1.0f, 1.0f}) {
        if (kind == 3)
            c.Fill(Rotate(Ellipse(face + V(s * 34, -6), V(22, 16)), face + V(s * 34, -6), s * 0.5f),
                   Hex(0x4A3A3A));
        c.Fill(Circle(face + V(s * 32, -4), 9), kind == 3 ? kWhite : kInk);
        c.Fill(Circle(face + V(s * 32 - 3, -8), 3), kind == 3 ? kInk : kWhite);
        c.Fill(Ellipse(face + V(s * 56, 20), V(14, 8)), Hex(0xFF8FB1, 0.55f));
    }
    c.Fill(Ellipse(face + V(0, 18), V(24, 16)),
           kind == 2 || kind == 0 ? Lighter(fur, 0.5f) : Hex(0xFFFFFF, 0.0f));
    c.Fill(Ellipse(face + V(0, 12), V(9, 6)), kInk);
    c.Fill(Arc(face + V(-8, 18), 8, 2.5f, 0.2f, kPi - 0.2f), kInk);
    c.Fill(Arc(face + V(8, 18), 8, 2.5f, 0.2f, kPi - 0.2f), kInk);
    if (kind == 2)
        for (float s : {-1.0f, 1.0f})
            for (float dy : {-4.0f, 8.0f})
                c.Fill(Capsule(face + V(s * 52, 10 + dy), face + V(s * 86, 4 + dy * 1.6f), 2), kInk);
    return c;
}

} // namespace

void WriteChatPictures(AssetWriter& out) {
    out.Picture("ui/bubble_left", Bubble(kWhite, Hex(0xE6D3C2), true));
    out.Picture("ui/bubble_right", Bubble(Hex(0xF9B8CB), Hex(0xE88AA6), false));

    Canvas chip(560, 120);
    const Shape pill = RoundRect(V(10, 8), V(550, 106), 49);
    chip.Shadow(pill, kShadow, 6, V(0, 5));
    chip.FillOutlined(pill, Linear(V(0, 8), V(0, 106), Hex(0xFFFFFF), Hex(0xF3ECFB)), kTaro, 5);
    out.Picture("ui/chip", chip);

    Canvas typing(180, 90);
    const Shape bubble = RoundRect(V(8, 8), V(172, 80), 36);
    typing.Shadow(bubble, Hex(0x5A3B2E, 0.18f), 5, V(0, 4));
    typing.FillOutlined(bubble, Solid(kWhite), Hex(0xE6D3C2), 4);
    for (int i = 0; i < 3; ++i)
        typing.Fill(Circle(V(55 + 35.0f * float(i), 44), 11), i == 1 ? kTaroDeep : kTaro);
    out.Picture("ui/typing_dots", typing);

    for (int i = 0; i < 4; ++i)
        out.Picture("ui/avatar_" + std::to_string(i + 1), Avatar(i));
}

} // namespace assetgen
