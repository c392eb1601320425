// Loading screen, menu, panels, buttons, badges and prompts. Labels are drawn by the game at run
// time, so every plate here is blank and leaves room for its text.

#include "AssetWriter.h"
#include "Drinks.h"
#include "Generators.h"
#include "Icons.h"
#include "Palette.h"
#include "Random.h"
#include "Toppings.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

constexpr float kPi = 3.14159265f;

glm::vec2 V(float x, float y) {
    return {x, y};
}

// A raised candy shape: drop shadow, a darker lip below, a gradient face, an outline and a gloss.
void Candy(Canvas& c, glm::vec2 lo, glm::vec2 hi, float radius, Color color, float lip) {
    // The lip is the face's own shape moved down by `lip` and drawn first, so just its lower edge
    // shows. Nothing here checks the canvas size: the caller leaves room below `hi.y` for lip,
    // outline and shadow. The menu buttons end their face at 128, the lip at 138, and keep 12
    // pixels for the shadow.
    const Shape face = RoundRect(lo, hi, radius);
    const Shape base = RoundRect(lo + V(0, lip), hi + V(0, lip), radius);
    c.Shadow(base, kShadow, 8, V(0, 6));
    c.FillOutlined(base, Solid(Darker(color, 0.18f)), Darker(color, 0.35f), 5);
    c.FillOutlined(face, Linear(lo, V(lo.x, hi.y), Lighter(color, 0.3f), color), Darker(color, 0.3f), 5);
    // The gloss takes 32% of the face's height but at most 60 pixels. A button face 120 tall gets
    // 38.4; a mode tile 376 tall would get 120 and is held at 60.
    const float gh = std::min((hi.y - lo.y) * 0.32f, 60.0f);
    c.Fill(RoundRect(lo + V(radius * 0.45f, 10), V(hi.x - radius * 0.45f, lo.y + 10 + gh), gh * 0.5f),
           Hex(0xFFFFFF, 0.38f));
}

void Sparkle(Canvas& c, glm::vec2 p, float s, Color color) {
    // The inner radius of 22% keeps the four points thin, and growing the star by 6% of `s`
    // fattens them a little. Both follow `s`, so the shape is the same at every size.
    c.Fill(Offset(Star(p, s, s * 0.22f, 4), s * 0.06f), color);
}

// --- Loading screen

// Where the loading screen's title goes, with a margin: nothing is drawn there.
bool UnderTitle(glm::vec2 p) {
    // Covers x from 40 to 1040 above y = 430. The test takes a centre and ignores the radius, so a
    // pearl of radius 30 just below the limit can reach up to 400, still clear of text ending at
    // 360.
    return p.y < 430 && std::abs(p.x - 540) < 500;
}

// Painted back to front: sky, blurred discs, white glow, pearls, sparkles, then the cup over
// whatever lies behind it.
Canvas LoadingBackground() {
    Canvas c(1080, 1920);
    const Paint sky = LinearStops({0, 0}, {0, 1920}, {Hex(0xFFD9E6), Hex(0xFCE6D8), Hex(0xF3DDC4)});
    // The gradient runs straight down, so one colour at x = 0 serves the whole row.
    c.FillRows([&](float y) { return sky({0, y}); });
    // The discs, pearls and sparkles share this one sequence. Adding or removing a draw moves
    // everything scattered after it.
    Random rng(3);
    const Color bokeh[] = {kStrawberry, kMango, kTaro, kWhite};
    // Centres stay above 1700 and radii below 150, so no disc reaches lower than 1850. They may
    // hang over the other edges.
    for (int i = 0; i < 14; ++i)
        c.Fill(Circle(V(rng.Range(0, 1080), rng.Range(0, 1700)), rng.Range(50, 150)),
               WithAlpha(bokeh[i % 4], 0.25f));
    // The glow's alpha falls to zero exactly at the circle's radius, so no rim shows against the
    // sky.
    c.Fill(Circle(V(540, 850), 480), Radial(V(540, 850), 480, Hex(0xFFFFFF, 0.7f), Hex(0xFFFFFF, 0)));
    // Pearls drifting up around the cup.
    for (int i = 0; i < 16; ++i) {
        const glm::vec2 p(rng.Range(60, 1020), rng.Range(120, 1500));
        const float r = rng.Range(16, 30);
        // Keeps the cup's place free, x from 210 to 870. Position and radius are drawn before the
        // tests, so a skipped pearl uses up as many numbers as a drawn one. Skipped pearls are not
        // tried again: (900, 400) passes this test but falls under the title, while (900, 600) is
        // drawn.
        if (std::abs(p.x - 540) < 330 && p.y > 250 && p.y < 1500) continue;
        if (UnderTitle(p)) continue;
        DrawTopping(c, i % 3 == 0 ? 3 : 0, p, r);
    }
    for (int i = 0; i < 10; ++i) {
        const glm::vec2 p(rng.Range(60, 1020), rng.Range(100, 1500));
        const float size = rng.Range(14, 30);
        if (!UnderTitle(p)) Sparkle(c, p, size, kWhite);
    }
    // Below the title (the game writes it at 160 to 360 from the top), its straw clear of the text.
    const Canvas cup = DrawDrinkPicture(0, 1.2f);
    // Drawn at the picture's own size, so the 1.2 above is what sets how large the cup appears.
    c.Draw(cup, V(180, 410), V(float(cup.Width()), float(cup.Height())));
    return c;
}

void WriteLoading(AssetWriter& out) {
    out.Picture("ui/loading_bg", LoadingBackground());

    Canvas back(800, 60);
    // Back and fill use the same canvas size and this same track, so the fill lies exactly over
    // the back.
    const Shape track = RoundRect(V(3, 3), V(797, 57), 27);
    back.FillOutlined(track, Linear(V(0, 3), V(0, 57), Hex(0xEAD7C4), Hex(0xFFF8F0)), Hex(0xD6B99C), 4);
    out.Picture("ui/loading_bar_back", back);

    Canvas fill(800, 60);
    fill.FillOutlined(track, Linear(V(0, 0), V(800, 0), Hex(0xF78FB0), Hex(0xFFC866)), Hex(0xE47A8F), 4);
    // Stripes 24 wide, 56 apart, leaning 30 to the right over the bar's height. The first spans
    // -60 to -6, wholly off the canvas, so the pattern enters from the left without a gap.
    // Clipping to the track shrunk by 4 keeps the stripes off the outline.
    for (float x = -60; x < 860; x += 56)
        fill.Fill(
            Intersect(Offset(track, -4), Polygon({V(x, 60), V(x + 24, 60), V(x + 54, 0), V(x + 30, 0)})),
            Hex(0xFFFFFF, 0.2f));
    fill.Fill(Capsule(V(28, 17), V(772, 17), 6), Hex(0xFFFFFF, 0.45f));
    out.Picture("ui/loading_bar_fill", fill);

    // A single flat colour, so 8 by 8 pixels lose nothing at any size.
    out.Picture("ui/overlay_dim", Canvas(8, 8, Hex(0x2A1E2E, 0.55f)));

    Canvas panel(900, 700);
    const Shape card = RoundRect(V(24, 16), V(876, 672), 56);
    panel.Shadow(card, Hex(0x5A3B2E, 0.25f), 16, V(0, 8));
    panel.FillOutlined(card, Linear(V(0, 16), V(0, 672), Hex(0xFFFFFF), Hex(0xFFF6EC)), Hex(0xEAD3BE), 5);
    panel.Fill(Outline(Offset(card, -18), 2), Hex(0xF3E3D3));
    out.Picture("ui/panel", panel);

    // A neutral strip that reads as an ad slot: picture, two text lines and a call-to-action.
    Canvas banner(1080, 160);
    banner.Fill(RoundRect(V(0, 0), V(1080, 160), 0),
                Linear(V(0, 0), V(0, 160), Hex(0xF6F6F8), Hex(0xE7E8EC)));
    banner.Fill(RoundRect(V(0, 0), V(1080, 3), 0), Hex(0xCDD0D8));
    banner.Fill(RoundRect(V(28, 24), V(140, 136), 22), Hex(0xD8DBE2));
    banner.Fill(Intersect(Polygon({V(40, 126), V(75, 76), V(98, 104), V(112, 88), V(130, 126)}),
                          RoundRect(V(28, 24), V(140, 136), 22)),
                Hex(0xB9BDC8));
    banner.Fill(Circle(V(110, 56), 12), Hex(0xB9BDC8));
    banner.Fill(Capsule(V(176, 58), V(560, 58), 13), Hex(0xCDD0D8));
    banner.Fill(Capsule(V(176, 104), V(450, 104), 10), Hex(0xD9DCE2));
    banner.FillOutlined(RoundRect(V(820, 44), V(1048, 116), 36), Solid(Hex(0xC9CDD6)), Hex(0xB5BAC5), 3);
    banner.Fill(RoundRect(V(6, 6), V(46, 30), 6), Hex(0xE9C46A));
    banner.Fill(Offset(Polygon({V(1052, 10), V(1070, 10), V(1070, 28)}), 1), Hex(0xB5BAC5));
    out.Picture("ui/banner", banner);

    Canvas wifi(256, 256);
    const Shape disc = Circle(V(128, 124), 112);
    wifi.Shadow(disc, kShadow, 8, V(0, 6));
    // The gradient's centre sits up and left of the disc's, as if lit from there. The disc's
    // farthest point is about 159 from it, inside the radius of 180, so the edge stops just short
    // of the full `kSky`.
    wifi.FillOutlined(disc, Radial(V(95, 90), 180, Lighter(kSky, 0.45f), kSky), Darker(kSky, 0.28f), 6);
    DrawGlyph(wifi, "wifi_off", V(128, 126), 150);
    out.Picture("ui/no_wifi", wifi);

    const std::pair<const char*, Color> buttons[] = {{"ui/button_green", Hex(0x8FD16F)},
                                                     {"ui/button_pink", Hex(0xF68FB0)},
                                                     {"ui/button_blue", Hex(0x7FC4EE)},
                                                     {"ui/button_yellow", Hex(0xFFCF5A)}};
    for (const auto& [path, color] : buttons) {
        Canvas b(480, 150);
        Candy(b, V(12, 8), V(468, 128), 58, color, 10);
        out.Picture(path, b);
    }
}

// --- Menu

Canvas MenuBackground() {
    Canvas c(1080, 1920);
    const Paint sky = LinearStops({0, 0}, {0, 1920}, {Hex(0xBFE3F7), Hex(0xF9DCE8), Hex(0xFFF2E0)});
    c.FillRows([&](float y) { return sky({0, y}); });
    // Feeds the doodles first and the pearls in the wave afterwards, so a change to the doodle
    // count also shifts those pearls.
    Random rng(5);
    // Faint doodles: hearts, stars and pearls.
    for (int i = 0; i < 40; ++i) {
        const glm::vec2 p(rng.Range(30, 1050), rng.Range(30, 1600));
        const float s = rng.Range(20, 40);
        switch (i % 3) {
        case 0:
            c.Fill(Heart(p, s * 1.4f), Hex(0xFFFFFF, 0.4f));
            break;
        case 1:
            c.Fill(Offset(Star(p, s * 0.7f, s * 0.32f, 5), 3), Hex(0xFFFFFF, 0.4f));
            break;
        default:
            c.Fill(Outline(Circle(p, s * 0.5f), 4), Hex(0xFFFFFF, 0.45f));
            break;
        }
    }
    for (auto [p, s] : {std::pair{V(180, 260), 1.1f}, {V(880, 520), 0.9f}, {V(300, 1180), 0.7f}}) {
        // The puffs are joined before filling. Filled one by one at 0.85 alpha, they would show
        // brighter patches where they overlap. Offsets and radii all scale with `s`, so the three
        // clouds differ in size alone.
        Shape cloud = Union(Union(Circle(p + V(-60, 10) * s, 55 * s), Circle(p + V(10, -20) * s, 75 * s)),
                            Union(Circle(p + V(80, 10) * s, 50 * s),
                                  RoundRect(p + V(-120, 0) * s, p + V(130, 60) * s, 30 * s)));
        c.Fill(cloud, Hex(0xFFFFFF, 0.85f));
    }
    // A milk-tea wave along the bottom with pearls resting in it.
    Shape wave = RoundRect(V(-20, 1700), V(1100, 1940), 0);
    // Circles of radius 90 set 150 apart overlap and form the scallops. Two neighbours meet about
    // 50 above their centres, at the lowest near 1688, which hides the slab's straight top at 1700
    // between them.
    for (float x = -60; x < 1140; x += 150)
        wave = Union(wave, Circle(V(x, 1720 + 18 * std::sin(x * 0.02f)), 90));
    // The same wave grown by 12 goes underneath, leaving a pale foam line along the crest.
    c.Fill(Offset(wave, 12), Hex(0xFFFFFF, 0.7f));
    c.Fill(wave, Linear(V(0, 1630), V(0, 1920), Hex(0xE8CDA8), Hex(0xD2A97E)));
    // The lower row goes first: its pearls start as high as 1832 while the upper ones reach down
    // to 1852, so the upper row overlaps it in front.
    for (float x = 40; x < 1080; x += 62)
        DrawTopping(c, 0, V(x + rng.Range(-6, 6), 1870 + rng.Range(-10, 6)), 28);
    for (float x = 70; x < 1080; x += 90)
        DrawTopping(c, 0, V(x + rng.Range(-8, 8), 1818 + rng.Range(-8, 8)), 26);
    return c;
}

// `mode` picks just the artwork; the caller gives the colour. A name that matches none of the
// tests gets the video artwork and raises no error.
Canvas ModeTile(const std::string& mode, Color color) {
    Canvas c(420, 420);
    Candy(c, V(16, 12), V(404, 388), 70, color, 14);
    // The pale strip from 300 to 368 is the place for the label, so the artwork is positioned
    // above it.
    c.Fill(RoundRect(V(48, 300), V(372, 368), 34), Hex(0xFFFFFF, 0.55f));
    if (mode == "play") {
        const Canvas cup = DrawDrinkPicture(0, 0.28f);
        // Centres the cup on x = 210: a picture 200 wide would run from 110 to 310.
        c.Draw(cup, V(210 - cup.Width() / 2.0f, 40), V(float(cup.Width()), float(cup.Height())));
        Sparkle(c, V(92, 92), 26, kWhite);
        Sparkle(c, V(330, 200), 18, kWhite);
    } else if (mode == "diy") {
        DrawGlyph(c, "cup", V(200, 165), 230);
        DrawGlyph(c, "sparkles", V(95, 90), 80);
        c.FillOutlined(Circle(V(305, 235), 44), Solid(kMatcha), kInk, 5);
        DrawGlyph(c, "plus", V(305, 235), 62);
    } else if (mode == "chat") {
        DrawGlyph(c, "chat", V(195, 160), 240);
        DrawGlyph(c, "heart", V(318, 78), 76);
    } else {
        DrawGlyph(c, "video", V(205, 165), 240);
        DrawGlyph(c, "sparkles", V(320, 78), 76);
    }
    return c;
}

Canvas TitlePlate() {
    Canvas c(900, 300);
    const Color pink = Hex(0xF68FB0);
    for (float s : {-1.0f, 1.0f}) {
        const float cx = 450 + s * 340;
        // Multiplying the offsets by `s` mirrors one ribbon tail into the other. On the right the
        // points run from 750 to 890 with the notch at 850; on the left from 150 to 10 with the
        // notch at 50. The inner ends lie beneath the plate, which spans 90 to 810 and is drawn
        // later.
        const Shape tail = Polygon({V(cx - s * 40, 100), V(cx + s * 100, 110), V(cx + s * 60, 180),
                                    V(cx + s * 100, 250), V(cx - s * 40, 240)});
        c.Shadow(tail, kShadow, 8, V(0, 6));
        c.FillOutlined(Offset(tail, 4), Solid(Darker(pink, 0.12f)), Darker(pink, 0.35f), 5);
    }
    const Shape plate = RoundRect(V(90, 36), V(810, 236), 100);
    c.Shadow(plate, kShadow, 12, V(0, 10));
    c.FillOutlined(plate, Linear(V(0, 36), V(0, 236), Lighter(pink, 0.3f), pink), Darker(pink, 0.32f), 6);
    c.Fill(Outline(Offset(plate, -18), 3), Hex(0xFFFFFF, 0.65f));
    c.Fill(RoundRect(V(170, 50), V(730, 100), 25), Hex(0xFFFFFF, 0.35f));
    DrawTopping(c, 0, V(140, 70), 26);
    DrawTopping(c, 3, V(770, 206), 24);
    Sparkle(c, V(770, 60), 26, kMango);
    Sparkle(c, V(128, 214), 20, kWhite);
    return c;
}

Canvas Tag(Color color, const std::string& glyph) {
    Canvas c(240, 90);
    const Shape pill = RoundRect(V(6, 6), V(234, 80), 37);
    c.Shadow(pill, kShadow, 5, V(0, 4));
    c.FillOutlined(pill, Linear(V(0, 6), V(0, 80), Lighter(color, 0.3f), color), Darker(color, 0.3f), 4);
    c.Fill(RoundRect(V(70, 12), V(222, 32), 10), Hex(0xFFFFFF, 0.35f));
    // Drawn after the gloss, whose left end at 70 tucks under the disc's edge at 74. The label has
    // the space to the right of it.
    c.FillOutlined(Circle(V(44, 43), 30), Solid(Hex(0xFFFFFF, 0.92f)), Darker(color, 0.3f), 3);
    DrawGlyph(c, glyph, V(44, 44), 44);
    return c;
}

void WriteMenu(AssetWriter& out) {
    out.Picture("ui/menu_bg", MenuBackground());
    out.Picture("ui/mode_play", ModeTile("play", Hex(0xF68FB0)));
    out.Picture("ui/mode_diy", ModeTile("diy", Hex(0xFFCF5A)));
    out.Picture("ui/mode_chat", ModeTile("chat", Hex(0xC3A6E6)));
    out.Picture("ui/mode_video", ModeTile("video", Hex(0x7FC4EE)));
    out.Picture("ui/title_plate", TitlePlate());

    Canvas drop(220, 560);
    const Shape pill = RoundRect(V(14, 10), V(206, 544), 96);
    drop.Shadow(pill, kShadow, 10, V(0, 6));
    drop.FillOutlined(pill, Linear(V(0, 10), V(0, 544), Hex(0xFFFFFF, 0.95f), Hex(0xFFF3E8, 0.95f)),
                      Hex(0xE6CDB6), 5);
    out.Picture("ui/settings_dropdown", drop);

    // One badge per tag of the picker; the name is the label drawn on it.
    const std::tuple<const char*, Color, const char*> tags[] = {
        {"popular", Hex(0xF68FB0), "heart"},    {"top", Hex(0xFFCF5A), "crown"},
        {"new", Hex(0x8FD16F), "sparkles"},     {"hit", Hex(0x7FC4EE), "flame"},
        {"super_hit", Hex(0xFF9F8A), "flame"},  {"super_wow", Hex(0xC3A6E6), "star"},
        {"super_best", Hex(0xF5B845), "crown"}, {"super_special", Hex(0xE58BD0), "sparkles"},
        {"hot", Hex(0xFF8A7A), "flame"},        {"yummy", Hex(0xD9B08C), "heart"}};
    // The name becomes part of the path, as in `ui/tag_super_hit`. Some glyphs serve several tags,
    // so colour is what separates "hit" from "hot", both flames.
    for (const auto& [name, color, glyph] : tags)
        out.Picture(std::string("ui/tag_") + name, Tag(color, glyph));

    Canvas lock(80, 80);
    lock.Shadow(Circle(V(40, 40), 34), kShadow, 4, V(0, 3));
    lock.FillOutlined(Circle(V(40, 39), 34), Radial(V(30, 28), 60, Hex(0xB99AE0), kTaroDeep), kWhite, 4);
    DrawGlyph(lock, "lock", V(40, 40), 46);
    out.Picture("ui/lock_badge", lock);

    Canvas slot(300, 420);
    // Canvas, card rectangle and corner radius match `EmptySlot` in the custom-drink pictures.
    // Change them together, or filled and empty slots will no longer look alike.
    const Shape card = RoundRect(V(14, 10), V(286, 404), 44);
    slot.Shadow(card, kShadow, 10, V(0, 6));
    slot.FillOutlined(card, Linear(V(0, 10), V(0, 404), Hex(0xFFFFFF, 0.95f), Hex(0xFFF1E4, 0.95f)),
                      Hex(0xE6CDB6), 5);
    slot.Fill(Ellipse(V(150, 352), V(100, 22)), Hex(0xEAD3BE, 0.6f));
    out.Picture("ui/slot", slot);
}

// --- Drink scene prompt

// A phone with the drink on its screen, turned by `tilt` radians about `centre`.
void DrawPhone(Canvas& c, glm::vec2 centre, float tilt) {
    // Body and screen turn about the same centre, which keeps the bezel even: 18 at the sides, 28
    // above and 42 below, where the button goes. The screen's gradient and the cup take no tilt
    // and stay upright.
    const Shape body = Rotate(RoundRect(centre - V(72, 128), centre + V(72, 128), 28), centre, tilt);
    const Shape screen = Rotate(RoundRect(centre - V(54, 100), centre + V(54, 86), 12), centre, tilt);
    c.Shadow(body, kShadow, 10, V(0, 8));
    c.Fill(Offset(body, 6), kInk);
    c.Fill(body, kWhite);
    c.Fill(screen, Linear(centre - V(0, 100), centre + V(0, 86), Hex(0xFDE4EC), Hex(0xE8CDA8)));
    DrawGlyph(c, "cup", centre + V(-4, -6), 110);
    // This is the point 108 below the centre, turned by hand to follow the body. At a tilt of
    // -0.26 it lands about 28 right and 104 down.
    c.Fill(Circle(centre + V(std::sin(-tilt) * 108, std::cos(tilt) * 108), 8), kInk);
}

Canvas ShakePrompt() {
    Canvas c(600, 400);
    const glm::vec2 centre(300, 200);
    const float tilt = -0.26f;
    for (float s : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i) {
            const float r = 130 + 36.0f * float(i);
            const float a = s > 0 ? 0.0f : kPi;
            // Each arc further out spans a smaller angle, so the lengths stay nearly equal:
            // half-lengths of about 58, 61 and 59 at radii 130, 166 and 202.
            const Shape arc = Arc(centre, r, 8, a - 0.45f + 0.08f * float(i), a + 0.45f - 0.08f * float(i));
            c.Fill(Offset(arc, 5), kInk);
            c.Fill(arc, i == 0 ? kWhite : Lighter(kSky, 0.3f));
        }
    DrawPhone(c, centre, tilt);
    return c;
}

// The tilt hint's phone, upright with the drink on its screen; the game rocks it. Curved arrows on
// both sides say which way it goes.
Canvas TiltPhone() {
    Canvas c(420, 360);
    const glm::vec2 centre(210, 180);
    for (float s : {-1.0f, 1.0f}) {
        // `a` is the arrow's upper end, where the head sits. The right arc runs from -0.5 to 0.05,
        // the left from pi + 0.5 back to pi - 0.05, hence the min and max that put the smaller
        // angle first.
        const float a = s > 0 ? -0.5f : kPi + 0.5f;
        const Shape arc =
            Arc(centre + V(0, 40), 170, 9, std::min(a, a + s * 0.55f), std::max(a, a + s * 0.55f));
        const glm::vec2 tip = centre + V(0, 40) + V(std::cos(a), std::sin(a)) * 170.0f;
        const Shape head = Polygon({tip + V(-s * 22, -6), tip + V(s * 6, 26), tip + V(s * 14, -22)});
        // Arc and head are joined before the ink is grown around them, so no dark line crosses the
        // place where they meet.
        c.Fill(Offset(Union(arc, head), 5), kInk);
        c.Fill(Union(arc, head), kMango);
    }
    DrawPhone(c, centre, 0.0f);
    return c;
}

// A key cap for the key help: a raised cream key, sliced by the game to any width.
Canvas KeyCap() {
    Canvas c(96, 88);
    // The gradient runs straight down and the gloss's rounded ends stop near x = 25 and 71, so the
    // columns between are alike and can be stretched.
    Candy(c, V(6, 4), V(90, 70), 18, Hex(0xFFF6EA), 10);
    return c;
}

// Soft rays for the shine behind the spin button.
Canvas SpinShine() {
    Canvas c(240, 240);
    const glm::vec2 m(120, 120);
    const Paint fade = Radial(m, 118, Hex(0xFFF6C8, 0.9f), Hex(0xFFF6C8, 0.0f));
    // Twelve rays, each 0.26 radians wide and about 0.52 apart, so light and gap are equal. They
    // reach 130, past the fade's radius of 118, so their straight outer ends are already
    // invisible.
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6;
        c.Fill(Polygon({m, m + V(std::cos(a - 0.13f), std::sin(a - 0.13f)) * 130.0f,
                        m + V(std::cos(a + 0.13f), std::sin(a + 0.13f)) * 130.0f}),
               fade);
    }
    c.Fill(Circle(m, 60), Radial(m, 60, Hex(0xFFFFFF, 0.8f), Hex(0xFFFFFF, 0.0f)));
    return c;
}

// The celebration behind the finished custom drink: rays, sparkles and confetti.
Canvas Burst() {
    Canvas c(600, 600);
    const glm::vec2 m(300, 300);
    const Paint fade = Radial(m, 290, Hex(0xFFF1B8, 0.75f), Hex(0xFFF1B8, 0.0f));
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) * kPi / 8;
        c.Fill(Polygon({m, m + V(std::cos(a - 0.09f), std::sin(a - 0.09f)) * 310.0f,
                        m + V(std::cos(a + 0.09f), std::sin(a + 0.09f)) * 310.0f}),
               fade);
    }
    Random rng(17);
    const Color confetti[] = {kStrawberry, kMango, kSky, kMatcha, kTaro};
    for (int i = 0; i < 40; ++i) {
        // Distances under 280 keep the pieces' centres inside the 300 from middle to edge. Each
        // pass draws three numbers whichever branch it takes, so turning a sparkle into confetti
        // leaves the later pieces in place.
        const float a = rng.Range(0, 2 * kPi), d = rng.Range(120, 280);
        const glm::vec2 p = m + V(std::cos(a), std::sin(a)) * d;
        if (i % 4 == 0) {
            Sparkle(c, p, rng.Range(12, 24), kWhite);
        } else {
            // Half a turn is range enough, since a rectangle looks the same after it.
            c.Fill(Rotate(RoundRect(p - V(9, 4), p + V(9, 4), 3), p, rng.Range(0, kPi)), confetti[i % 5]);
        }
    }
    return c;
}

// A blank hint bubble with its tail pointing down.
Canvas HintBubble() {
    Canvas c(520, 240);
    // The tail starts at 170, ten above the body's lower edge, so the union is one shape and the
    // outline runs round both without a seam.
    const Shape body = Union(RoundRect(V(14, 10), V(506, 180), 60),
                             Offset(Polygon({V(232, 170), V(260, 226), V(288, 170)}), 6));
    c.Shadow(body, kShadow, 8, V(0, 6));
    c.FillOutlined(body, Linear(V(0, 10), V(0, 230), Hex(0xFFFFFF), Hex(0xFFF3E8)), Hex(0xE6CDB6), 5);
    return c;
}

// A pointing hand for the tap hints.
Canvas Hand() {
    Canvas c(180, 180);
    const Color skin = Hex(0xFFE2CC);
    const Shape finger = Capsule(V(74, 30), V(74, 100), 17);
    Shape fist = RoundRect(V(52, 82), V(140, 160), 30);
    for (int i = 0; i < 3; ++i)
        fist = Union(fist, Circle(V(104 + 14.0f * float(i), 92 + 4.0f * float(i)), 16));
    // Finger, fist and knuckles become one shape, so shadow and outline follow the whole hand; the
    // creases are added on top afterwards.
    const Shape hand = Union(finger, fist);
    c.Shadow(hand, kShadow, 6, V(0, 5));
    c.FillOutlined(hand, Linear(V(0, 20), V(0, 160), Lighter(skin, 0.3f), skin), kInk, 6);
    for (int i = 0; i < 2; ++i)
        c.Fill(Arc(V(104 + 16.0f * float(i), 104), 12, 2.5f, kPi * 0.1f, kPi * 0.6f), Hex(0xD9A88C));
    c.Fill(Capsule(V(67, 40), V(67, 62), 4), Hex(0xFFFFFF, 0.6f));
    for (int i = 0; i < 3; ++i) {
        const float a = -kPi / 2 + (float(i) - 1) * 0.7f;
        c.Fill(Capsule(V(74, 26) + V(std::cos(a), std::sin(a)) * 26.0f,
                       V(74, 26) + V(std::cos(a), std::sin(a)) * 40.0f, 4),
               kMangoDeep);
    }
    return c;
}

} // namespace

// Pictures with scattered parts seed their own `Random`, so adding one here leaves the drawing of
// the others unchanged.
void WriteUiPictures(AssetWriter& out) {
    WriteLoading(out);
    WriteMenu(out);
    out.Picture("ui/shake_prompt", ShakePrompt());
    out.Picture("ui/tilt_phone", TiltPhone());
    out.Picture("ui/key_cap", KeyCap());
    out.Picture("ui/spin_shine", SpinShine());
    out.Picture("ui/burst", Burst());
    out.Picture("ui/hint_bubble", HintBubble());
    out.Picture("ui/hand", Hand());
}

} // namespace assetgen
