// The drink scene's backdrops "Bg/1".."Bg/8", simple pastel scenes behind the cup, and their
// thumbnails for the background panel.

#include "content/Backgrounds.h"
#include "AssetWriter.h"
#include "Generators.h"
#include "Palette.h"
#include "Random.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

constexpr float W = 1080, H = 1920;

void Sky(Canvas& c, std::vector<Color> stops) {
    const Paint p = LinearStops({0, 0}, {0, H}, std::move(stops));
    c.FillRows([&](float y) { return p({0, y}); });
}

Shape Cloud(glm::vec2 p, float s) {
    Shape cloud = RoundRect(p + V(-110, 0) * s, p + V(110, 50) * s, 25 * s);
    cloud = Union(cloud, Circle(p + V(-55, 5) * s, 50 * s));
    cloud = Union(cloud, Circle(p + V(10, -20) * s, 68 * s));
    return Union(cloud, Circle(p + V(70, 8) * s, 44 * s));
}

void DrawCloud(Canvas& c, glm::vec2 p, float s, float alpha = 1.0f) {
    const Shape cloud = Cloud(p, s);
    c.Shadow(cloud, Hex(0x8FA8C8, 0.18f * alpha), 14 * s, V(0, 10 * s));
    c.Fill(cloud, Linear(p - V(0, 90 * s), p + V(0, 50 * s), Hex(0xFFFFFF, alpha), Hex(0xEEF3FB, alpha)));
}

// A round glow of `color` fading to nothing at `radius`.
void Glow(Canvas& c, glm::vec2 p, float radius, Color color) {
    c.Fill(Circle(p, radius), Radial(p, radius, color, WithAlpha(color, 0)));
}

void Twinkles(Canvas& c, Random& rng, int count, float yMax, float maxSize) {
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p(rng.Range(0, W), rng.Range(0, yMax));
        const float s = rng.Range(2, maxSize);
        if (i % 6 == 0) {
            Glow(c, p, s * 4, Hex(0xFFF6C8, 0.35f));
            c.Fill(Offset(Star(p, s * 2.2f, s * 0.5f, 4), 0.5f), Hex(0xFFF8DC));
        } else {
            c.Fill(Circle(p, s * 0.6f), Hex(0xFFFFFF, rng.Range(0.5f, 0.95f)));
        }
    }
}

void Tree(Canvas& c, glm::vec2 base, float s, Color leaf) {
    c.FillOutlined(RoundRect(base + V(-18, -160) * s, base + V(18, 0) * s, 12 * s), Solid(Hex(0xB58563)),
                   Hex(0x8A6246), 4 * s);
    const Shape crown =
        Union(Union(Circle(base + V(0, -250) * s, 95 * s), Circle(base + V(-70, -190) * s, 70 * s)),
              Circle(base + V(72, -195) * s, 72 * s));
    c.FillOutlined(crown, Radial(base + V(-30, -290) * s, 200 * s, Lighter(leaf, 0.25f), Darker(leaf, 0.08f)),
                   Darker(leaf, 0.22f), 5 * s);
    c.Fill(Circle(base + V(-35, -285) * s, 22 * s), Hex(0xFFFFFF, 0.22f));
}

void Flower(Canvas& c, glm::vec2 p, float s, Color petal) {
    for (int i = 0; i < 5; ++i) {
        const float a = float(i) * 2 * kPi / 5;
        c.Fill(Circle(p + V(std::cos(a), std::sin(a)) * 11.0f * s, 9 * s), petal);
    }
    c.Fill(Circle(p, 7 * s), kMango);
}

// --- The eight scenes

void CafeCounter(Canvas& c) {
    Sky(c, {Hex(0xFFF3E2), Hex(0xF6E0C6), Hex(0xEED2B3)});
    // Striped wallpaper.
    for (float x = 0; x < W; x += 120)
        c.Fill(RoundRect(V(x, 0), V(x + 60, 1400), 0), Hex(0xFFFFFF, 0.18f));
    // Chalk menu board.
    const Shape board = RoundRect(V(230, 150), V(850, 520), 28);
    c.Shadow(board, kShadow, 16, V(0, 10));
    c.FillOutlined(board, Solid(Hex(0x55675E)), Hex(0xB58563), 18);
    for (int i = 0; i < 4; ++i)
        c.Fill(
            Capsule(V(300, 250 + 70.0f * float(i)), V(560 - 40.0f * float(i % 2), 250 + 70.0f * float(i)), 7),
            Hex(0xFFFFFF, 0.55f));
    c.Fill(Outline(Offset(Polygon({V(650, 260), V(760, 260), V(745, 420), V(665, 420)}), 6), 4),
           Hex(0xFFFFFF, 0.7f));
    c.Fill(Capsule(V(720, 250), V(745, 200), 4), Hex(0xFFFFFF, 0.7f));
    for (glm::vec2 p : {V(685, 395), V(712, 400), V(738, 393)})
        c.Fill(Circle(p, 9), Hex(0xFFFFFF, 0.7f));
    // Hanging lamps.
    for (float x : {150.0f, 930.0f}) {
        c.Fill(Capsule(V(x, 0), V(x, 170), 3), Hex(0x8A6246));
        Glow(c, V(x, 230), 150, Hex(0xFFE6A0, 0.45f));
        c.FillOutlined(Intersect(Ellipse(V(x, 230), V(75, 65)), RoundRect(V(x - 80, 160), V(x + 80, 230), 0)),
                       Solid(kMango), kMangoDeep, 5);
        c.Fill(Circle(V(x, 236), 18), Hex(0xFFF8DC));
    }
    // Shelves with jars and cups.
    const Color jar[] = {kStrawberry, kMatcha, kTaro, kSky, kMango};
    for (int shelf = 0; shelf < 2; ++shelf) {
        const float y = 760 + 280.0f * float(shelf);
        for (int i = 0; i < 5; ++i) {
            const float x = 170 + 185.0f * float(i);
            if ((i + shelf) % 2 == 0) {
                const Shape body = RoundRect(V(x - 55, y - 150), V(x + 55, y), 26);
                c.FillOutlined(body, Solid(Hex(0xFFFFFF, 0.75f)), Hex(0xB9D3E2), 4);
                c.Fill(RoundRect(V(x - 45, y - 90), V(x + 45, y - 8), 18),
                       Lighter(jar[(i + shelf) % 5], 0.1f));
                c.FillOutlined(RoundRect(V(x - 60, y - 175), V(x + 60, y - 145), 12), Solid(jar[(i + 2) % 5]),
                               Darker(jar[(i + 2) % 5], 0.25f), 4);
            } else {
                const Shape cup = Offset(
                    Polygon({V(x - 55, y - 130), V(x + 55, y - 130), V(x + 40, y - 5), V(x - 40, y - 5)}), 6);
                c.FillOutlined(cup, Solid(jar[(i + shelf) % 5]), Darker(jar[(i + shelf) % 5], 0.25f), 4);
                c.Fill(Heart(V(x, y - 70), 40), Hex(0xFFFFFF, 0.85f));
            }
        }
        c.Shadow(RoundRect(V(60, y), V(1020, y + 30), 10), kShadow, 10, V(0, 8));
        c.FillOutlined(RoundRect(V(60, y), V(1020, y + 30), 10), Solid(Hex(0xC99A72)), Hex(0x9A7052), 4);
    }
    // The counter.
    c.Fill(RoundRect(V(-20, 1420), V(W + 20, H + 20), 0),
           Linear(V(0, 1420), V(0, H), Hex(0xD9B08C), Hex(0xB8875F)));
    for (float x = 40; x < W; x += 200)
        c.FillOutlined(RoundRect(V(x, 1500), V(x + 160, 1860), 24), Solid(Hex(0xE2BE9B)), Hex(0xB8875F), 5);
    c.Shadow(RoundRect(V(-20, 1380), V(W + 20, 1440), 0), kShadow, 14, V(0, 12));
    c.Fill(RoundRect(V(-20, 1370), V(W + 20, 1440), 0),
           Linear(V(0, 1370), V(0, 1440), Hex(0xFFF6EA), Hex(0xEBD9C4)));
    // A potted plant and a cake dome on the counter.
    c.FillOutlined(Offset(Polygon({V(110, 1260), V(250, 1260), V(230, 1370), V(130, 1370)}), 6),
                   Solid(kStrawberry), kStrawberryDeep, 5);
    for (int i = 0; i < 5; ++i) {
        const float a = kPi * (1.1f + 0.2f * float(i));
        const glm::vec2 tip = V(180, 1255) + V(std::cos(a), std::sin(a)) * 120.0f;
        c.FillOutlined(
            Rotate(Ellipse((V(180, 1255) + tip) * 0.5f, V(70, 24)), (V(180, 1255) + tip) * 0.5f, a),
            Solid(kMatcha), kMatchaDeep, 4);
    }
    c.FillOutlined(RoundRect(V(760, 1350), V(980, 1370), 8), Solid(Hex(0xFFFFFF)), Hex(0xB9D3E2), 4);
    c.FillOutlined(Intersect(Ellipse(V(870, 1350), V(100, 110)), RoundRect(V(760, 1200), V(980, 1350), 0)),
                   Solid(kStrawberry), kStrawberryDeep, 5);
    c.Fill(Circle(V(870, 1232), 16), Hex(0xE3344B));
    c.Fill(Arc(V(870, 1350), 80, 7, kPi * 1.15f, kPi * 1.4f), Hex(0xFFFFFF, 0.6f));
}

void PastelBedroom(Canvas& c) {
    Sky(c, {Hex(0xFDE4EC), Hex(0xF9D3E0)});
    for (float y = 40; y < 1400; y += 90)
        for (float x = 40 + (int(y / 90) % 2) * 45; x < W; x += 90)
            c.Fill(Circle(V(x, y), 9), Hex(0xFFFFFF, 0.45f));
    // Window with curtains.
    const Shape frame = RoundRect(V(300, 200), V(780, 760), 40);
    c.Shadow(frame, kShadow, 18, V(0, 10));
    c.Fill(frame, kWhite);
    c.Fill(RoundRect(V(330, 230), V(750, 730), 26),
           Linear(V(0, 230), V(0, 730), Hex(0xAEDCF7), Hex(0xE4F4FC)));
    DrawCloud(c, V(460, 400), 0.8f);
    DrawCloud(c, V(640, 580), 0.6f);
    c.Fill(RoundRect(V(532, 230), V(548, 730), 0), kWhite);
    c.Fill(RoundRect(V(330, 472), V(750, 488), 0), kWhite);
    for (float s : {-1.0f, 1.0f}) {
        const float x = 540 + s * 290;
        Shape curtain = RoundRect(V(x - 90, 150), V(x + 90, 860), 30);
        c.Shadow(curtain, kShadow, 14, V(0, 8));
        c.FillOutlined(curtain, Linear(V(x - 90, 0), V(x + 90, 0), kTaro, Lighter(kTaro, 0.3f)), kTaroDeep,
                       5);
        for (float fx = x - 50; fx <= x + 50; fx += 50)
            c.Fill(Capsule(V(fx, 180), V(fx, 830), 5), Hex(0xFFFFFF, 0.25f));
    }
    c.FillOutlined(RoundRect(V(150, 130), V(930, 170), 20), Solid(Hex(0xE6C9A8)), Hex(0xC4A07E), 4);
    // Fairy lights across the top.
    const Color bulbs[] = {kMango, kStrawberry, kSky, kMatcha};
    for (int i = 0; i < 12; ++i) {
        const float t = float(i) / 11;
        const glm::vec2 p(40 + t * 1000, 70 + std::sin(t * kPi) * 60);
        Glow(c, p, 36, WithAlpha(bulbs[i % 4], 0.5f));
        c.Fill(Circle(p, 13), Lighter(bulbs[i % 4], 0.2f));
    }
    // Shelf with a teddy.
    c.FillOutlined(RoundRect(V(720, 1010), V(1000, 1035), 10), Solid(Hex(0xFFFFFF)), Hex(0xE2B9C4), 4);
    const glm::vec2 bear(860, 935);
    for (float s : {-1.0f, 1.0f})
        c.FillOutlined(Circle(bear + V(s * 48, -48), 24), Solid(kMilkTea), kMilkTeaDeep, 4);
    c.FillOutlined(Circle(bear, 66), Solid(kMilkTea), kMilkTeaDeep, 4);
    c.Fill(Ellipse(bear + V(0, 20), V(28, 20)), kCream);
    c.Fill(Circle(bear + V(-22, -8), 7), kInk);
    c.Fill(Circle(bear + V(22, -8), 7), kInk);
    c.Fill(Circle(bear + V(0, 14), 7), kInk);
    // Floor and rug.
    c.Fill(RoundRect(V(-20, 1450), V(W + 20, H + 20), 0),
           Linear(V(0, 1450), V(0, H), Hex(0xF1DCC8), Hex(0xE3C6AC)));
    c.Fill(Ellipse(V(540, 1760), V(420, 110)), kSky);
    c.Fill(Outline(Ellipse(V(540, 1760), V(360, 85)), 6), Hex(0xFFFFFF, 0.6f));
    // Bed.
    c.Shadow(Ellipse(V(400, 1560), V(360, 40)), kShadow, 20);
    c.FillOutlined(RoundRect(V(60, 1080), V(200, 1560), 50), Solid(Hex(0xFFFFFF)), Hex(0xE2B9C4), 6);
    c.FillOutlined(RoundRect(V(120, 1300), V(720, 1500), 40), Solid(Hex(0xFFFFFF)), Hex(0xE2B9C4), 6);
    c.FillOutlined(RoundRect(V(160, 1180), V(340, 1310), 50), Solid(kCream), Hex(0xE2B9C4), 6);
    c.FillOutlined(RoundRect(V(300, 1270), V(730, 1470), 40), Solid(kStrawberry), kStrawberryDeep, 6);
    for (float x = 360; x < 700; x += 80)
        c.Fill(Heart(V(x, 1360 + (int(x) % 160) * 0.3f), 34), Hex(0xFFFFFF, 0.7f));
}

void Beach(Canvas& c) {
    Sky(c, {Hex(0x8FD0F2), Hex(0xBFE5F7), Hex(0xFCE6D4)});
    Glow(c, V(800, 330), 280, Hex(0xFFF1B0, 0.6f));
    c.Fill(Circle(V(800, 330), 110), Radial(V(780, 310), 120, Hex(0xFFF6C8), kMango));
    DrawCloud(c, V(260, 260), 1.1f);
    DrawCloud(c, V(620, 560), 0.8f, 0.9f);
    // Sea with gentle wave lines.
    c.Fill(RoundRect(V(-20, 980), V(W + 20, 1420), 0),
           Linear(V(0, 980), V(0, 1420), Hex(0x5CC2D8), Hex(0x9EE0E4)));
    Random rng(31);
    for (int i = 0; i < 14; ++i) {
        const glm::vec2 p(rng.Range(40, W - 40), rng.Range(1020, 1330));
        c.Fill(Arc(p, 34, 4, kPi * 1.15f, kPi * 1.85f), Hex(0xFFFFFF, 0.55f));
    }
    // Sand.
    Shape shore = RoundRect(V(-20, 1400), V(W + 20, H + 20), 0);
    for (float x = -40; x < W + 80; x += 120)
        shore = Union(shore, Circle(V(x, 1420), 70));
    c.Fill(Offset(shore, 14), Hex(0xFFFFFF, 0.8f));
    c.Fill(shore, Linear(V(0, 1350), V(0, H), Hex(0xFBE3B8), Hex(0xF1CC94)));
    for (int i = 0; i < 60; ++i)
        c.Fill(Circle(V(rng.Range(0, W), rng.Range(1450, H)), rng.Range(2, 5)), Hex(0xD9A86A, 0.5f));
    // Palm tree.
    auto trunkAt = [](float t) { return V(150 + 60 * t * t, 1580 - 580 * t); };
    Shape trunk = Capsule(trunkAt(0), trunkAt(0.2f), 36);
    for (int i = 1; i < 5; ++i)
        trunk = Union(trunk,
                      Capsule(trunkAt(0.2f * float(i)), trunkAt(0.2f * float(i + 1)), 36 - 5.0f * float(i)));
    c.FillOutlined(trunk, Linear(V(110, 0), V(200, 0), Hex(0xD9AE7E), Hex(0xB8875F)), Hex(0x9A7052), 5);
    for (int i = 1; i < 9; ++i) {
        const float t = float(i) / 9;
        c.Fill(Arc(trunkAt(t) + V(0, -30), 34 - 10 * t, 3, kPi * 0.2f, kPi * 0.8f), Hex(0x9A7052, 0.7f));
    }
    const glm::vec2 top(210, 1000);
    for (int i = 0; i < 6; ++i) {
        const float a = kPi * (0.95f + 0.22f * float(i)) + (i > 2 ? 0.3f : 0.0f);
        const glm::vec2 mid = top + V(std::cos(a), std::sin(a) * 0.6f + 0.25f) * 120.0f;
        c.FillOutlined(Rotate(Ellipse(mid, V(135, 36)), mid, a + 0.25f), Solid(kMatcha), kMatchaDeep, 5);
    }
    for (float dx : {-22.0f, 18.0f})
        c.FillOutlined(Circle(top + V(dx, 20), 22), Solid(Hex(0xA8794E)), Hex(0x7A5234), 4);
    // Umbrella, ball and a starfish.
    c.Fill(Capsule(V(780, 1200), V(740, 1640), 9), Hex(0xF6F0E6));
    const Shape canopy =
        Rotate(Intersect(Ellipse(V(780, 1210), V(250, 150)), RoundRect(V(500, 1000), V(1060, 1210), 0)),
               V(780, 1210), 0.12f);
    c.Fill(Offset(canopy, 5), Darker(kStrawberry, 0.2f));
    for (int i = 0; i < 6; ++i) {
        const float a0 = kPi + float(i) * kPi / 6, a1 = a0 + kPi / 6;
        const Shape wedge = Polygon({V(780, 1210), V(780, 1210) + V(std::cos(a0), std::sin(a0)) * 300.0f,
                                     V(780, 1210) + V(std::cos(a1), std::sin(a1)) * 300.0f});
        c.Fill(Intersect(Rotate(wedge, V(780, 1210), 0.12f), canopy), i % 2 ? kCream : kStrawberry);
    }
    const glm::vec2 ball(560, 1700);
    c.FillOutlined(Circle(ball, 70), Solid(kWhite), Hex(0xB9D3E2), 5);
    c.Fill(Intersect(Circle(ball, 66), Capsule(ball + V(-80, -30), ball + V(80, 30), 22)), kSky);
    c.Fill(Intersect(Circle(ball, 66), Capsule(ball + V(-30, 80), ball + V(30, -80), 22)), kMango);
    c.Fill(Circle(ball + V(-25, -30), 12), Hex(0xFFFFFF, 0.8f));
    c.FillOutlined(Offset(Star(V(920, 1780), 60, 26, 5), 8), Solid(Hex(0xFFAE96)), Hex(0xE08A72), 5);
}

void NightCity(Canvas& c) {
    Sky(c, {Hex(0x2B2A5C), Hex(0x4B3D7A), Hex(0x8D6AA6)});
    Random rng(41);
    Twinkles(c, rng, 90, 1000, 5);
    Glow(c, V(790, 330), 240, Hex(0xFFF3C4, 0.35f));
    c.Fill(Circle(V(790, 330), 100), Radial(V(760, 300), 120, Hex(0xFFFBE6), Hex(0xFBE7A8)));
    for (glm::vec2 p : {V(760, 310), V(825, 360), V(800, 280)})
        c.Fill(Circle(p, 14), Hex(0xEBD38E, 0.6f));
    // Three rows of buildings, far ones lighter.
    const Color rows[3] = {Hex(0x6A5A92), Hex(0x524878), Hex(0x3C3560)};
    for (int row = 0; row < 3; ++row) {
        float x = -30 + 40.0f * float(row);
        while (x < W) {
            const float bw = rng.Range(130, 220), bh = rng.Range(380, 760) - 140.0f * float(row);
            const float base = H - 260 + 120.0f * float(row);
            c.Fill(RoundRect(V(x, base - bh), V(x + bw, H + 20), 14), rows[row]);
            for (float wy = base - bh + 40; wy < base - 30; wy += 70)
                for (float wx = x + 22; wx < x + bw - 40; wx += 48)
                    if (rng.Unit() < 0.55f)
                        c.Fill(RoundRect(V(wx, wy), V(wx + 24, wy + 32), 6),
                               rng.Unit() < 0.2f ? Hex(0xF7A8BE, 0.9f)
                                                 : Hex(0xFFE08A, 0.85f - 0.2f * float(2 - row)));
            x += bw + rng.Range(6, 30);
        }
    }
}

void Park(Canvas& c) {
    Sky(c, {Hex(0x9ED6F5), Hex(0xD6EEFA), Hex(0xEAF7E4)});
    DrawCloud(c, V(250, 240), 1.0f);
    DrawCloud(c, V(800, 400), 0.85f);
    c.Fill(Ellipse(V(200, 1150), V(700, 330)), Hex(0xB9E0A0));
    c.Fill(Ellipse(V(900, 1200), V(650, 300)), Hex(0xA8D68E));
    c.Fill(RoundRect(V(-20, 1250), V(W + 20, H + 20), 0),
           Linear(V(0, 1250), V(0, H), Hex(0x9CD07E), Hex(0x86BF68)));
    // Pond and path.
    c.Fill(Ellipse(V(780, 1420), V(240, 70)), Hex(0x9ED3EE));
    c.Fill(Outline(Ellipse(V(780, 1420), V(240, 70)), 5), Hex(0xFFFFFF, 0.6f));
    c.Fill(Polygon({V(420, 1250), V(520, 1250), V(700, H + 10), V(180, H + 10)}), Hex(0xF5E2C2));
    Tree(c, V(170, 1300), 1.1f, kMatcha);
    Tree(c, V(930, 1250), 0.9f, Hex(0x9CCB74));
    Tree(c, V(560, 1180), 0.6f, Hex(0xB5D98F));
    // Bench.
    c.FillOutlined(RoundRect(V(760, 1600), V(1020, 1630), 10), Solid(Hex(0xE8A87C)), Hex(0xB8764C), 4);
    c.FillOutlined(RoundRect(V(760, 1540), V(1020, 1570), 10), Solid(Hex(0xE8A87C)), Hex(0xB8764C), 4);
    for (float x : {790.0f, 990.0f})
        c.Fill(RoundRect(V(x - 8, 1630), V(x + 8, 1700), 4), Hex(0x8A6246));
    Random rng(51);
    const Color petals[] = {kStrawberry, kWhite, kMango, kTaro};
    for (int i = 0; i < 36; ++i) {
        const glm::vec2 p(rng.Range(20, W - 20), rng.Range(1320, H - 20));
        if (p.x > 180 && p.x < 720 && p.y > 1300) continue;
        Flower(c, p, rng.Range(0.8f, 1.3f), petals[i % 4]);
    }
}

void Kitchen(Canvas& c) {
    Sky(c, {Hex(0xFFF8EE), Hex(0xF8EEDD)});
    // Tiled splash-back.
    for (float y = 560; y < 1300; y += 90)
        for (float x = 0; x < W; x += 90)
            c.Fill(RoundRect(V(x + 5, y + 5), V(x + 85, y + 85), 14),
                   ((int(x / 90) + int(y / 90)) % 2) ? Hex(0xDDF0E4) : Hex(0xFFFFFF));
    // Window and cupboards.
    c.FillOutlined(RoundRect(V(360, 120), V(720, 480), 30),
                   Linear(V(0, 140), V(0, 460), Hex(0xAEDCF7), Hex(0xE4F4FC)), kWhite, 22);
    DrawCloud(c, V(540, 320), 0.55f);
    for (float x : {30.0f, 760.0f}) {
        c.Shadow(RoundRect(V(x, 60), V(x + 290, 470), 24), kShadow, 14, V(0, 8));
        c.FillOutlined(RoundRect(V(x, 60), V(x + 290, 470), 24), Solid(Hex(0xB9E0C8)), Hex(0x86BFA0), 6);
        c.Fill(RoundRect(V(x + 140, 80), V(x + 150, 450), 0), Hex(0x86BFA0));
        for (float hx : {x + 115, x + 175})
            c.Fill(Capsule(V(hx, 330), V(hx, 390), 7), kWhite);
    }
    // Counter and lower cupboards.
    c.Shadow(RoundRect(V(-20, 1300), V(W + 20, 1360), 0), kShadow, 12, V(0, 10));
    c.Fill(RoundRect(V(-20, 1290), V(W + 20, 1360), 0),
           Linear(V(0, 1290), V(0, 1360), Hex(0xFFFFFF), Hex(0xE9E2DA)));
    c.Fill(RoundRect(V(-20, 1360), V(W + 20, H + 20), 0), Hex(0xF7D3DE));
    for (float x = 30; x < W; x += 260) {
        c.FillOutlined(RoundRect(V(x, 1400), V(x + 240, 1880), 26), Solid(Hex(0xFBE1E9)), Hex(0xE2A8BA), 6);
        c.Fill(Capsule(V(x + 90, 1450), V(x + 150, 1450), 8), kWhite);
    }
    // Kettle, jars and a fruit bowl on the counter.
    const glm::vec2 kettle(230, 1180);
    c.FillOutlined(Capsule(kettle + V(80, 10), kettle + V(160, -60), 16), Solid(kSky), kSkyDeep, 5);
    c.FillOutlined(Arc(kettle + V(0, -70), 70, 12, kPi * 1.1f, kPi * 1.9f), Solid(kSkyDeep),
                   Darker(kSkyDeep, 0.2f), 3);
    c.FillOutlined(Ellipse(kettle, V(110, 105)), Radial(kettle + V(-30, -40), 160, Lighter(kSky, 0.4f), kSky),
                   kSkyDeep, 6);
    c.Fill(RoundRect(kettle + V(-110, 60), kettle + V(110, 110), 20), kSkyDeep);
    c.Fill(Circle(kettle + V(-40, -40), 18), Hex(0xFFFFFF, 0.6f));
    const Color jars[] = {kMango, kStrawberry, kMatcha};
    for (int i = 0; i < 3; ++i) {
        const float x = 480 + 110.0f * float(i), h = 150 - 25.0f * float(i);
        c.FillOutlined(RoundRect(V(x - 45, 1290 - h), V(x + 45, 1290), 20), Solid(Hex(0xFFFFFF, 0.8f)),
                       Hex(0xB9D3E2), 4);
        c.Fill(RoundRect(V(x - 36, 1290 - h * 0.6f), V(x + 36, 1282), 14), jars[i]);
        c.FillOutlined(RoundRect(V(x - 50, 1290 - h - 24), V(x + 50, 1290 - h + 4), 10), Solid(kChocolate),
                       kChocolateDeep, 3);
    }
    const glm::vec2 bowl(900, 1250);
    for (auto [p, col] :
         {std::pair{V(-50, -40), Hex(0xF2545B)}, {V(10, -55), kMango}, {V(60, -35), Hex(0x9B6BD1)}})
        c.FillOutlined(Circle(bowl + p, 42), Solid(col), Darker(col, 0.25f), 4);
    c.FillOutlined(Intersect(Ellipse(bowl + V(0, -20), V(130, 90)),
                             RoundRect(bowl + V(-140, -20), bowl + V(140, 80), 0)),
                   Solid(kTaro), kTaroDeep, 5);
}

void StarrySky(Canvas& c) {
    Sky(c, {Hex(0x2A2356), Hex(0x3F3A85), Hex(0x5D79B8), Hex(0x8FC3D8)});
    Random rng(71);
    Twinkles(c, rng, 170, 1700, 6);
    // Crescent moon and a ringed planet.
    Glow(c, V(270, 360), 230, Hex(0xFFF3C4, 0.3f));
    c.Fill(Subtract(Circle(V(270, 360), 120), Circle(V(330, 320), 105)), Hex(0xFFF1B8));
    const glm::vec2 planet(800, 820);
    c.Fill(Subtract(Outline(Ellipse(planet, V(170, 42)), 10),
                    Intersect(Circle(planet, 95), RoundRect(planet - V(200, 200), planet + V(200, 0), 0))),
           Hex(0xF7C8E0));
    c.FillOutlined(Circle(planet, 95), Radial(planet + V(-30, -40), 150, Hex(0xE2D4FA), Hex(0xA88BDA)),
                   Hex(0x8468C0), 5);
    c.Fill(Intersect(Outline(Ellipse(planet, V(170, 42)), 10),
                     RoundRect(planet - V(200, 0), planet + V(200, 100), 0)),
           Hex(0xF7C8E0));
    // Shooting star.
    c.Fill(Capsule(V(420, 1150), V(700, 1010), 9),
           Linear(V(420, 1150), V(700, 1010), Hex(0xFFFFFF, 0.0f), Hex(0xFFFFFF, 0.85f)));
    c.Fill(Offset(Star(V(710, 1005), 30, 12, 5), 4), Hex(0xFFF1B8));
    // Soft hills at the bottom.
    c.Fill(Ellipse(V(250, 1900), V(600, 260)), Hex(0x3A3F7A));
    c.Fill(Ellipse(V(900, 1950), V(560, 280)), Hex(0x2E3368));
}

void CandyLand(Canvas& c) {
    Sky(c, {Hex(0xFFD6E6), Hex(0xF2D9F5), Hex(0xDCEBFF)});
    DrawCloud(c, V(240, 300), 1.0f);
    DrawCloud(c, V(820, 200), 0.8f);
    // Candy hills with sprinkles.
    Random rng(81);
    const std::pair<glm::vec2, Color> hills[] = {
        {V(150, 1400), Hex(0xC9F0DA)}, {V(900, 1450), Hex(0xFFF1B3)}, {V(520, 1620), Hex(0xFFC9DD)}};
    for (const auto& [p, col] : hills) {
        const Shape hill = Ellipse(p, V(560, 360));
        c.FillOutlined(hill, Solid(col), Darker(col, 0.12f), 6);
        const Color sprinkle[] = {kStrawberryDeep, kSkyDeep, kMangoDeep, kTaroDeep};
        for (int i = 0; i < 26; ++i) {
            const glm::vec2 q = p + V(rng.Range(-420, 420), rng.Range(-300, 300));
            if (hill.distance(q) > -20) continue;
            c.Fill(Rotate(Capsule(q - V(9, 0), q + V(9, 0), 4), q, rng.Range(0, kPi)), sprinkle[i % 4]);
        }
    }
    // Lollipops.
    for (auto [p, s] : {std::pair{V(200, 1000), 1.0f}, {V(860, 1080), 0.8f}}) {
        c.Fill(RoundRect(p + V(-10, 0) * s, p + V(10, 420) * s, 8 * s), kWhite);
        c.Fill(Offset(Circle(p, 130 * s), 6 * s), kStrawberryDeep);
        for (int ring = 0; ring < 5; ++ring)
            c.Fill(Circle(p, (130 - 26.0f * float(ring)) * s), ring % 2 ? kWhite : kStrawberry);
        c.Fill(Arc(p, 100 * s, 10 * s, kPi * 1.1f, kPi * 1.4f), Hex(0xFFFFFF, 0.7f));
    }
    // Candy cane.
    const Shape cane = Union(Arc(V(620, 880), 70, 22, kPi, 2 * kPi), Capsule(V(690, 880), V(690, 1300), 22));
    c.Fill(Offset(cane, 5), Darker(kStrawberry, 0.3f));
    c.Fill(cane, kWhite);
    for (float y = 760; y < 1320; y += 60)
        c.Fill(Intersect(cane, Rotate(RoundRect(V(500, y), V(800, y + 26), 0), V(650, y + 13), -0.5f)),
               kStrawberryDeep);
    // Gumdrops.
    const Color drops[] = {kMatcha, kTaro, kMango, kSky};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p(170 + 250.0f * float(i), 1790 - 30.0f * float(i % 2));
        const Shape drop = Intersect(Ellipse(p, V(80, 90)), RoundRect(p - V(90, 100), p + V(90, 0), 0));
        c.FillOutlined(Offset(drop, 8), Solid(drops[i]), Darker(drops[i], 0.25f), 5);
        c.Fill(Ellipse(p + V(-25, -55), V(16, 10)), Hex(0xFFFFFF, 0.7f));
    }
}

using Scene = void (*)(Canvas&);

Scene SceneOf(content::BackgroundLook look) {
    using L = content::BackgroundLook;
    switch (look) {
    case L::CafeCounter:
        return CafeCounter;
    case L::PastelBedroom:
        return PastelBedroom;
    case L::Beach:
        return Beach;
    case L::NightCity:
        return NightCity;
    case L::Park:
        return Park;
    case L::Kitchen:
        return Kitchen;
    case L::StarrySky:
        return StarrySky;
    case L::CandyLand:
        return CandyLand;
    }
    return CafeCounter;
}

} // namespace

void WriteBackgrounds(AssetWriter& out) {
    for (const content::Background& b : content::Backgrounds()) {
        Canvas bg{int(W), int(H)};
        SceneOf(b.look)(bg);
        out.Picture(b.picture, bg);

        // The thumbnail shows the middle of the scene in a rounded frame.
        Canvas tile(200, 200);
        const Shape frame = RoundRect(V(8, 6), V(192, 188), 40);
        tile.Shadow(frame, kShadow, 7, V(0, 5));
        tile.Fill(frame, kWhite);
        const Shape window = RoundRect(V(18, 16), V(182, 178), 30);
        const float scale = 164.0f / W;
        tile.Draw(bg, V(18, 16 - 560 * scale), V(164, H * scale), &window);
        tile.Fill(Outline(frame, 2.5f), Hex(0xE2CFC0));
        out.Picture(b.icon, tile);
    }
}

} // namespace assetgen
