// Pieces of the chat and video-call screens: bubbles, question chips, the typing indicator and
// the characters' round portraits.

#include "AssetWriter.h"
#include "Faces.h"
#include "Generators.h"
#include "Palette.h"
#include "content/Characters.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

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
Canvas Avatar(int kind, Color disc) {
    Canvas c(256, 256);
    const glm::vec2 m(128, 128);
    c.Shadow(Circle(m, 118), kShadow, 6, V(0, 5));
    c.FillOutlined(Circle(m, 118), Radial(m - V(30, 40), 200, Lighter(disc, 0.45f), disc), kWhite, 8);
    c.Fill(Outline(Circle(m, 118), 2), Darker(disc, 0.25f));

    DrawAnimalFace(c, kind, m + V(0, 18), 1.0f, 0.0f, 1.0f);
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

    // White, so it takes any tint: the typing dots, the online light.
    Canvas dot(32, 32);
    dot.Fill(Circle(V(16, 16), 14), Radial(V(11, 10), 20, kWhite, Hex(0xE8E8E8)));
    out.Picture("ui/dot", dot);

    // The self-view's frame: a white card with a rounded window in it, laid over the camera.
    Canvas frame(300, 450);
    frame.Fill(Subtract(RoundRect(V(0, 0), V(300, 450), 4), RoundRect(V(10, 10), V(290, 440), 30)), kWhite);
    frame.Fill(Outline(RoundRect(V(10, 10), V(290, 440), 30), 1.5f), Hex(0x5A3B2E, 0.25f));
    out.Picture("ui/selfview_frame", frame);

    // A soft ring that spreads from the caller's picture while the call rings.
    Canvas wave(256, 256);
    wave.Fill(Circle(V(128, 128), 124), Radial(V(128, 128), 124, Hex(0xFFFFFF, 0.15f), Hex(0xFFFFFF, 0.9f)));
    out.Picture("ui/ring_wave", wave);

    for (const content::Character& ch : content::kCharacters)
        out.Picture(ch.icon, Avatar(ch.look, Hex(ch.color)));
}

} // namespace assetgen
