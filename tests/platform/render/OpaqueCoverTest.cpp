#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/OpaqueCover.h"

using namespace qz;

namespace {

using Quad = std::array<SDL_FPoint, 4>;

// A w x h rectangle centred on (cx, cy), turned by `degrees`.
Quad Turned(float cx, float cy, float w, float h, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    Quad q;
    const float local[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (int i = 0; i < 4; ++i)
        q[size_t(i)] = {cx + local[i][0] * c - local[i][1] * s, cy + local[i][0] * s + local[i][1] * c};
    return q;
}

// Three tiles of one picture side by side along the turned x axis, as the drink's liquid is laid:
// each placed on its own, so neighbours' corners are a rounding apart.
std::vector<Quad> Tiles(float cx, float cy, float tileW, float h, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    std::vector<Quad> tiles;
    for (int i = -1; i <= 1; ++i)
        tiles.push_back(Turned(cx + float(i) * tileW * std::cos(a), cy + float(i) * tileW * std::sin(a),
                               tileW, h, degrees));
    return tiles;
}

// The same tiles cut from one turned rectangle: neighbours share their corners exactly.
std::vector<Quad> SharedTiles(float cx, float cy, float tileW, float h, float degrees) {
    const Quad whole = Turned(cx, cy, 3 * tileW, h, degrees);
    auto along = [](SDL_FPoint p, SDL_FPoint q, float t) {
        return SDL_FPoint{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
    };
    std::vector<Quad> tiles;
    for (int i = 0; i < 3; ++i) {
        const float t0 = float(i) / 3.0f, t1 = float(i + 1) / 3.0f;
        tiles.push_back({along(whole[0], whole[1], t0), along(whole[0], whole[1], t1),
                         along(whole[3], whole[2], t1), along(whole[3], whole[2], t0)});
    }
    return tiles;
}

bool Inside(const Quad& q, float x, float y) {
    bool pos = false, neg = false;
    for (size_t i = 0; i < 4; ++i) {
        const SDL_FPoint a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        pos = pos || cross > 0;
        neg = neg || cross < 0;
    }
    return !(pos && neg);
}

struct Case {
    const char* what;
    std::vector<Quad> quads;
    size_t mostRects;
};

constexpr int kW = 1080, kH = 1920;

} // namespace

// Every pixel no quad covers is in a rectangle shown, and of what the quads cover at most a few
// hundredths of the screen is shown, whatever their turn, in a half-size window too; pieces stay few.
TEST(OpaqueCover, ShowsEveryUncoveredPixelAndLittleOfWhatIsCovered) {
    const std::vector<Case> cases = {
        {"nothing over the screen", {}, 1},
        {"a quad past every edge", {Turned(540, 960, 3000, 3000, 0)}, 0},
        {"the lower half, upright", {Turned(540, 1440, 1400, 960, 0)}, 1},
        {"the lower half, turned 30 degrees", {Turned(540, 1800, 4000, 1800, 30)}, 9},
        {"three tiles turned 40 degrees", Tiles(540, 1700, 1300, 1600, 40), 24},
        {"three tiles sharing their corners, turned 40 degrees", SharedTiles(540, 1700, 1300, 1600, 40), 12},
        {"three tiles sharing their corners, turned 70 degrees", SharedTiles(540, 1200, 1100, 1600, 70), 12},
        {"three tiles, upright", Tiles(540, 1500, 700, 1200, 0), 1},
        {"two quads with a gap between", {Turned(300, 960, 590, 2000, 0), Turned(790, 960, 560, 2000, 0)}, 3},
        {"a quad smaller than a band of rows", {Turned(540, 960, 300, 60, 10)}, 1},
        // Facing edges 0.004 pixels apart, around the centres of the pixels of column 500.
        {"two quads a hair apart",
         {Turned(250.249f, 960, 500.498f, 2000, 0), Turned(790.251f, 960, 579.498f, 2000, 0)},
         3},
    };
    constexpr double kMostWasted = 0.06; // of the screen, covered yet shown: about a band of rows
    for (const Case& c : cases) {
        OpaqueCover cover;
        for (const Quad& q : c.quads)
            cover.Add(q);
        for (float pixel : {1.0f, 2.0f}) {
            const std::vector<SDL_Rect> shown = cover.ShownRects(kW, kH, pixel);
            EXPECT_LE(shown.size(), c.mostRects) << c.what;
            long uncoveredLeftOut = 0, coveredShown = 0, uncovered = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const SDL_Point p{x, y};
                    bool in = false;
                    for (const SDL_Rect& r : shown)
                        in = in || SDL_PointInRect(&p, &r);
                    bool covered = false;
                    for (const Quad& q : c.quads)
                        covered = covered || Inside(q, float(x) + 0.5f, float(y) + 0.5f);
                    uncovered += covered ? 0 : 1;
                    uncoveredLeftOut += !covered && !in ? 1 : 0;
                    coveredShown += covered && in ? 1 : 0;
                }
            EXPECT_EQ(uncoveredLeftOut, 0) << c.what << ": pixels no quad covers were left out";
            EXPECT_LE(double(coveredShown) / double(kW * kH), kMostWasted) << c.what;
            if (uncovered == long(kW) * kH) {
                const SDL_Rect screen{0, 0, kW, kH};
                ASSERT_EQ(shown.size(), 1u) << c.what;
                EXPECT_TRUE(SDL_RectEquals(&shown[0], &screen)) << c.what << ": the screen itself, unclipped";
            }
        }
    }
}
