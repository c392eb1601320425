// Pictures of the local test ads and the consent form: the made-up app a test ad advertises,
// drawn in the game's pastel style, and the privacy shield.

#include "AssetWriter.h"
#include "Generators.h"
#include "Icons.h"
#include "Palette.h"

namespace assetgen {

namespace {

using namespace palette;

glm::vec2 V(float x, float y) {
    return {x, y};
}

// The app icon of the test ads: a jelly cube with a face on a sky tile, with sparkles.
Canvas Creative() {
    Canvas c(560, 520);
    const Shape tile = RoundRect(V(40, 30), V(520, 490), 96);
    c.Shadow(tile, kShadow, 18, V(0, 10));
    c.FillOutlined(tile, Linear(V(0, 30), V(0, 490), Lighter(kSky, 0.35f), kSkyDeep), Darker(kSkyDeep, 0.2f),
                   8);
    c.Fill(RoundRect(V(80, 56), V(480, 150), 46), Hex(0xFFFFFF, 0.25f));

    const Shape jelly = RoundRect(V(150, 170), V(410, 420), 70);
    c.Shadow(jelly, kShadow, 12, V(0, 10));
    c.FillOutlined(jelly, Linear(V(0, 170), V(0, 420), Lighter(kMango, 0.3f), kMangoDeep), kInk, 7);
    c.Fill(RoundRect(V(180, 192), V(300, 236), 22), Hex(0xFFFFFF, 0.5f));
    c.Fill(Circle(V(230, 290), 20), kInk);
    c.Fill(Circle(V(330, 290), 20), kInk);
    c.Fill(Circle(V(237, 283), 7), kWhite);
    c.Fill(Circle(V(337, 283), 7), kWhite);
    c.Fill(Ellipse(V(200, 332), V(22, 13)), WithAlpha(kStrawberry, 0.85f));
    c.Fill(Ellipse(V(360, 332), V(22, 13)), WithAlpha(kStrawberry, 0.85f));
    c.Fill(Arc(V(280, 318), 34, 6, 0.35f, 2.8f), kInk);

    const Color gold = Hex(0xFFF2B0);
    c.Fill(Offset(Star(V(112, 140), 34, 8, 4), 2), gold);
    c.Fill(Offset(Star(V(460, 210), 26, 6, 4), 2), gold);
    c.Fill(Offset(Star(V(440, 430), 20, 5, 4), 2), kWhite);
    return c;
}

// A shield with a lock: the consent form's emblem.
Canvas Privacy() {
    Canvas c(200, 200);
    const Shape shield =
        Union(RoundRect(V(30, 20), V(170, 110), 26), Polygon({V(30, 90), V(170, 90), V(100, 186)}));
    c.Shadow(shield, kShadow, 8, V(0, 6));
    c.FillOutlined(shield, Linear(V(0, 20), V(0, 186), Lighter(kMatcha, 0.3f), kMatchaDeep), kInk, 6);
    DrawGlyph(c, "lock", V(100, 96), 110);
    return c;
}

} // namespace

void WriteAdPictures(AssetWriter& out) {
    out.Picture("ads/creative", Creative());
    out.Picture("ads/privacy", Privacy());
}

} // namespace assetgen
