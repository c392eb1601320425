/*
 * Builds named icon glyphs from geometric shapes and writes each as a round button picture. Glyph
 * turns a name into a stack of layers in a size-free unit square, and DrawGlyph paints that stack
 * with one common shadow and an ink ring around the layers that ask for it. The table in
 * DiscColors decides which names exist for GlyphNames and WriteIcons, so a new icon needs both a
 * branch in Glyph and an entry there. DrawGlyph doesn't consult the table, which lets other
 * pictures place a glyph without its disc.
 */
#include "Icons.h"

#include "AssetWriter.h"
#include "Generators.h"
#include "Palette.h"

#include <cmath>
#include <map>

namespace assetgen {

namespace {

using namespace palette;

constexpr float kPi = 3.14159265f;
const Color kOff = Hex(0xF27C8E); // the coral of "off" slashes and crosses

// A glyph is a stack of filled shapes; `outline` scales the ink ring drawn around each (0 = none).
struct Layer {
    Shape shape;
    Color fill;
    // Relative to the ink width that DrawGlyph picks from the glyph's size. Layers written with
    // only a shape and a fill get the full ring.
    float outline = 1.0f;
};

// Maps the glyph's unit square (-1..1 both ways, y down) to pixels.
struct Unit {
    // Centre of the glyph in canvas pixels.
    glm::vec2 c;
    // Half the glyph's width in pixels. For a button, centre (80, 78) and size 92 give 46, so
    // P(0.5, 0) is (103, 78) and L(0.1) is 4.6.
    float h;
    // P is for positions and L for lengths. A length sent through P would wrongly pick up the
    // centre, and a bare number would not follow the glyph's size.
    glm::vec2 P(float x, float y) const { return c + glm::vec2(x, y) * h; }
    float L(float v) const { return v * h; }
};

// Runs from top left to bottom right. The "off" glyphs push it as their last layer, so that it
// lies over the symbol it strikes out.
Shape Slash(const Unit& u) {
    return Capsule(u.P(-0.72f, -0.72f), u.P(0.72f, 0.72f), u.L(0.11f));
}

// `dx` moves the whole speaker sideways in unit coordinates: sound_on and sound_off use small
// opposite shifts to balance it against the waves or the cross on its right.
Shape Speaker(const Unit& u, float dx) {
    return Offset(Polygon({u.P(-0.72f + dx, -0.22f), u.P(-0.36f + dx, -0.22f), u.P(0.0f + dx, -0.55f),
                           u.P(0.0f + dx, 0.55f), u.P(-0.36f + dx, 0.22f), u.P(-0.72f + dx, 0.22f)}),
                  u.L(0.07f));
}

// Body, screen and home button, shared by both vibration glyphs. Callers get their own copy and
// append to it.
std::vector<Layer> PhoneLayers(const Unit& u) {
    return {{RoundRect(u.P(-0.32f, -0.62f), u.P(0.32f, 0.62f), u.L(0.14f)), kWhite},
            {RoundRect(u.P(-0.19f, -0.45f), u.P(0.19f, 0.33f), u.L(0.05f)), kSky, 0.5f},
            {Circle(u.P(0, 0.47f), u.L(0.06f)), kInk, 0}};
}

// The almond is the overlap of two circles of radius 0.95 whose centres sit 0.55 below and above
// the middle. That makes it 0.95 - 0.55 = 0.4 high and about 0.77 wide on each side. The iris, at
// 0.3, fits inside; the clip matters once it is made larger than the 0.4.
std::vector<Layer> EyeLayers(const Unit& u) {
    const Shape almond = Intersect(Circle(u.P(0, 0.55f), u.L(0.95f)), Circle(u.P(0, -0.55f), u.L(0.95f)));
    return {{almond, kWhite},
            {Intersect(Circle(u.P(0, 0), u.L(0.3f)), almond), kTaroDeep, 0.5f},
            {Circle(u.P(0, 0), u.L(0.14f)), kInk, 0},
            {Circle(u.P(-0.08f, -0.09f), u.L(0.06f)), kWhite, 0}};
}

// The head comes last so that its ink ring and fill lie over the cradle arc. The arc covers angles
// 0 to pi, which is the lower half because y points down, and its lowest point at -0.12 + 0.42 =
// 0.3 is where the stem starts.
std::vector<Layer> MicLayers(const Unit& u) {
    return {{Arc(u.P(0, -0.12f), u.L(0.42f), u.L(0.075f), 0, kPi), kWhite},
            {Capsule(u.P(0, 0.3f), u.P(0, 0.62f), u.L(0.075f)), kWhite},
            {Capsule(u.P(-0.26f, 0.66f), u.P(0.26f, 0.66f), u.L(0.075f)), kWhite},
            {Capsule(u.P(0, -0.52f), u.P(0, 0.0f), u.L(0.25f)), kWhite}};
}

// A handset lying flat with both ends hanging down; the phone glyphs turn or shift it. The arc's
// ends land near x = -0.46 and 0.46, y = 0.22, inside the two end pieces, so the union has no
// gaps. The final lift of 0.12 is given in pixels, hence `L`.
Shape Handset(const Unit& u) {
    const Shape arc = Arc(u.P(0, 0.6f), u.L(0.6f), u.L(0.15f), kPi * 1.22f, kPi * 1.78f);
    const Shape left = RoundRect(u.P(-0.78f, 0.02f), u.P(-0.3f, 0.36f), u.L(0.12f));
    const Shape right = RoundRect(u.P(0.3f, 0.02f), u.P(0.78f, 0.36f), u.L(0.12f));
    return Translate(Union(arc, Union(left, right)), {0, u.L(-0.12f)});
}

// An arc from `a0` to `a1` with an arrowhead at `a1`. The head points towards growing angles,
// clockwise on screen, so `a0` must be the smaller angle for the arrow to lead away from its own
// tail.
Shape ArrowArc(const Unit& u, float a0, float a1) {
    const float r = 0.5f;
    const Shape arc = Arc(u.P(0, 0), u.L(r), u.L(0.1f), a0, a1);
    const glm::vec2 radial(std::cos(a1), std::sin(a1));
    const glm::vec2 tangent(-std::sin(a1), std::cos(a1));
    // `p` is a pixel position on the arc's end, while `radial` and `tangent` are pure directions.
    // They are therefore scaled by `h` alone, without adding the centre again.
    const glm::vec2 p = u.P(radial.x * r, radial.y * r);
    const Shape head =
        Offset(Polygon({p + (radial * 0.24f) * u.h, p + (tangent * 0.3f) * u.h, p - (radial * 0.24f) * u.h}),
               u.L(0.04f));
    return Union(arc, head);
}

// The order of the returned layers is the order of painting, bottom first. Parts joined by Union
// share one ink ring around their common outline; separate layers are each ringed, which draws a
// line where they meet.
std::vector<Layer> Glyph(const std::string& name, const Unit& u) {
    if (name == "gear") {
        Shape gear = Circle(u.P(0, 0), u.L(0.56f));
        // One tooth at the top is copied around the centre in steps of 45 degrees. It starts at
        // radius 0.4, inside the 0.56 disc, so that no gap shows at its root.
        for (int i = 0; i < 8; ++i)
            gear = Union(gear, Rotate(RoundRect(u.P(-0.15f, -0.86f), u.P(0.15f, -0.4f), u.L(0.07f)), u.c,
                                      float(i) * kPi / 4));
        // The hole is cut after the teeth are joined and is a real opening: the button's disc
        // shows through it.
        return {{Subtract(gear, Circle(u.P(0, 0), u.L(0.22f))), kWhite}};
    }
    if (name == "sound_on") {
        return {{Speaker(u, 0.05f), kWhite},
                {Arc(u.P(0.08f, 0), u.L(0.36f), u.L(0.085f), -0.75f, 0.75f), kWhite},
                {Arc(u.P(0.08f, 0), u.L(0.66f), u.L(0.085f), -0.75f, 0.75f), kWhite}};
    }
    if (name == "sound_off") {
        return {{Speaker(u, -0.05f), kWhite},
                {Capsule(u.P(0.32f, -0.24f), u.P(0.8f, 0.24f), u.L(0.1f)), kOff},
                {Capsule(u.P(0.32f, 0.24f), u.P(0.8f, -0.24f), u.L(0.1f)), kOff}};
    }
    if (name == "vibration_on") {
        auto layers = PhoneLayers(u);
        // The same two waves on each side, 0.5 radians up and down from the horizontal. The inner
        // one stays clear of the phone: 0.5 * cos(0.5) is about 0.44, against a half width of
        // 0.32.
        for (float r : {0.5f, 0.72f}) {
            layers.push_back({Arc(u.P(0, 0), u.L(r), u.L(0.065f), -0.5f, 0.5f), kWhite});
            layers.push_back({Arc(u.P(0, 0), u.L(r), u.L(0.065f), kPi - 0.5f, kPi + 0.5f), kWhite});
        }
        return layers;
    }
    if (name == "vibration_off") {
        auto layers = PhoneLayers(u);
        layers.push_back({Slash(u), kOff});
        return layers;
    }
    if (name == "arrow_left" || name == "arrow_right") {
        // The points are laid out for the left arrow, with its tip at x = -0.3. A factor of -1
        // mirrors them and puts the tip at 0.3.
        const float s = name == "arrow_left" ? 1.0f : -1.0f;
        return {{Union(Capsule(u.P(0.2f * s, -0.55f), u.P(-0.3f * s, 0), u.L(0.17f)),
                       Capsule(u.P(-0.3f * s, 0), u.P(0.2f * s, 0.55f), u.L(0.17f))),
                 kWhite}};
    }
    if (name == "back") {
        const Shape head = Union(Capsule(u.P(-0.12f, -0.48f), u.P(-0.6f, 0), u.L(0.14f)),
                                 Capsule(u.P(-0.6f, 0), u.P(-0.12f, 0.48f), u.L(0.14f)));
        return {{Union(head, Capsule(u.P(-0.6f, 0), u.P(0.6f, 0), u.L(0.14f))), kWhite}};
    }
    if (name == "camera") {
        // The viewfinder bump reaches down to -0.2, below the body's top at -0.36, so the union is
        // one silhouette with no line across it.
        const Shape body = Union(RoundRect(u.P(-0.76f, -0.36f), u.P(0.76f, 0.56f), u.L(0.18f)),
                                 RoundRect(u.P(-0.34f, -0.58f), u.P(0.2f, -0.2f), u.L(0.1f)));
        return {{body, kWhite},
                {Circle(u.P(0, 0.1f), u.L(0.3f)), kSky, 0.6f},
                {Circle(u.P(0, 0.1f), u.L(0.15f)), kSkyDeep, 0},
                {Circle(u.P(-0.08f, 0.02f), u.L(0.06f)), kWhite, 0},
                {Circle(u.P(0.5f, -0.14f), u.L(0.07f)), kMango, 0.4f}};
    }
    if (name == "eye") return EyeLayers(u);
    if (name == "eye_off") {
        auto layers = EyeLayers(u);
        layers.push_back({Slash(u), kOff});
        return layers;
    }
    if (name == "lock") {
        // The upper half of a ring with two straight legs. The legs run down to 0.1, past the
        // body's top at -0.06, and the body painted next hides their ends.
        const Shape shackle = Union(Arc(u.P(0, -0.2f), u.L(0.3f), u.L(0.1f), kPi, 2 * kPi),
                                    Union(Capsule(u.P(-0.3f, -0.2f), u.P(-0.3f, 0.1f), u.L(0.1f)),
                                          Capsule(u.P(0.3f, -0.2f), u.P(0.3f, 0.1f), u.L(0.1f))));
        return {{shackle, Hex(0xEDE6F2)},
                {RoundRect(u.P(-0.52f, -0.06f), u.P(0.52f, 0.66f), u.L(0.16f)), kMango},
                {Union(Circle(u.P(0, 0.22f), u.L(0.1f)), Capsule(u.P(0, 0.22f), u.P(0, 0.42f), u.L(0.05f))),
                 kInk, 0}};
    }
    if (name == "play") {
        return {
            {Offset(Polygon({u.P(-0.24f, -0.44f), u.P(0.5f, 0), u.P(-0.24f, 0.44f)}), u.L(0.12f)), kWhite}};
    }
    if (name == "plus") {
        return {{Union(Capsule(u.P(0, -0.56f), u.P(0, 0.56f), u.L(0.17f)),
                       Capsule(u.P(-0.56f, 0), u.P(0.56f, 0), u.L(0.17f))),
                 kWhite}};
    }
    if (name == "close") {
        return {{Union(Capsule(u.P(-0.45f, -0.45f), u.P(0.45f, 0.45f), u.L(0.16f)),
                       Capsule(u.P(-0.45f, 0.45f), u.P(0.45f, -0.45f), u.L(0.16f))),
                 kWhite}};
    }
    if (name == "background") {
        // The window serves twice, as the sky and as the clip for the hills, whose polygon
        // overshoots it slightly on the sides and bottom. Both layers use outline 0.4, so their
        // rings coincide along the frame.
        const Shape inner = RoundRect(u.P(-0.58f, -0.43f), u.P(0.58f, 0.43f), u.L(0.07f));
        return {{RoundRect(u.P(-0.76f, -0.6f), u.P(0.76f, 0.6f), u.L(0.14f)), kWhite},
                {inner, kSky, 0.4f},
                {Intersect(Polygon({u.P(-0.6f, 0.45f), u.P(-0.2f, -0.12f), u.P(0.05f, 0.2f),
                                    u.P(0.27f, -0.02f), u.P(0.6f, 0.45f)}),
                           inner),
                 kMatcha, 0.4f},
                {Circle(u.P(0.3f, -0.2f), u.L(0.1f)), kMango, 0.4f}};
    }
    if (name == "chat") {
        // The tail's upper corners lie inside the bubble, whose bottom is at 0.38, so the two
        // merge under one outline.
        const Shape bubble =
            Union(RoundRect(u.P(-0.76f, -0.58f), u.P(0.76f, 0.38f), u.L(0.32f)),
                  Offset(Polygon({u.P(-0.42f, 0.25f), u.P(-0.56f, 0.68f), u.P(-0.05f, 0.3f)}), u.L(0.03f)));
        std::vector<Layer> layers{{bubble, kWhite}};
        for (float x : {-0.36f, 0.0f, 0.36f})
            layers.push_back({Circle(u.P(x, -0.1f), u.L(0.09f)), kTaroDeep, 0});
        return layers;
    }
    if (name == "video") {
        return {
            {RoundRect(u.P(-0.78f, -0.42f), u.P(0.3f, 0.42f), u.L(0.16f)), kWhite},
            {Offset(Polygon({u.P(0.32f, -0.08f), u.P(0.74f, -0.34f), u.P(0.74f, 0.34f), u.P(0.32f, 0.08f)}),
                    u.L(0.05f)),
             kWhite},
            {Circle(u.P(-0.48f, -0.14f), u.L(0.09f)), kStrawberryDeep, 0}};
    }
    if (name == "cup") {
        // The straw comes first so that the dome and cup cover its lower part. The dome is an
        // ellipse cut at its middle, y = -0.34, and the lid's rim is painted last across -0.42 to
        // -0.26 to hide the seam between dome and cup.
        std::vector<Layer> layers{
            {Capsule(u.P(0.12f, -0.2f), u.P(0.34f, -0.94f), u.L(0.08f)), kStrawberry},
            {Offset(Polygon({u.P(-0.44f, -0.28f), u.P(0.44f, -0.28f), u.P(0.34f, 0.74f), u.P(-0.34f, 0.74f)}),
                    u.L(0.04f)),
             kMilkTea},
            {Intersect(Ellipse(u.P(0, -0.34f), {u.L(0.44f), u.L(0.3f)}),
                       RoundRect(u.P(-1, -1), u.P(1, -0.34f), 0)),
             Hex(0xF4FBFF)},
            {RoundRect(u.P(-0.56f, -0.42f), u.P(0.56f, -0.26f), u.L(0.08f)), kWhite}};
        // Bare unit coordinates that the loop maps through `P`. New pearls must stay within the
        // cup's sloping sides, since nothing clips them.
        const glm::vec2 pearls[] = {
            {-0.2f, 0.56f}, {0.02f, 0.6f}, {0.22f, 0.54f}, {-0.1f, 0.38f}, {0.13f, 0.38f}};
        for (auto p : pearls) {
            layers.push_back({Circle(u.P(p.x, p.y), u.L(0.1f)), kChocolateDeep, 0});
            layers.push_back({Circle(u.P(p.x - 0.03f, p.y - 0.03f), u.L(0.03f)), Hex(0xFFFFFF, 0.7f), 0});
        }
        return layers;
    }
    if (name == "sparkles") {
        return {{Offset(Star(u.P(-0.12f, 0.08f), u.L(0.58f), u.L(0.14f), 4), u.L(0.04f)), kMango},
                {Offset(Star(u.P(0.5f, -0.46f), u.L(0.28f), u.L(0.07f), 4), u.L(0.03f)), kWhite},
                {Offset(Star(u.P(0.52f, 0.5f), u.L(0.2f), u.L(0.06f), 4), u.L(0.03f)), kStrawberry}};
    }
    if (name == "spin") {
        // The wheel sits a little low to leave room for the pointer above it.
        const glm::vec2 hub = u.P(0, 0.06f);
        std::vector<Layer> layers{{Circle(hub, u.L(0.74f)), kWhite}};
        const Color wedges[] = {kStrawberry, kMango, kSky, kMatcha};
        const Shape face = Circle(hub, u.L(0.62f));
        // Each wedge is a triangle clipped to the wheel's face. Its sides have length 1, so its
        // straight outer edge is cos(22.5 degrees), about 0.92, from the hub and lies outside the
        // 0.62 face; the clip then leaves a round rim. Sides of 0.62 would give an eight-cornered
        // wheel.
        for (int i = 0; i < 8; ++i) {
            const float a0 = float(i) * kPi / 4, a1 = a0 + kPi / 4;
            const Shape tri = Polygon({hub, hub + glm::vec2(std::cos(a0), std::sin(a0)) * u.L(1.0f),
                                       hub + glm::vec2(std::cos(a1), std::sin(a1)) * u.L(1.0f)});
            // Four colours go round twice, so neighbours differ even where wedge 7 meets wedge 0.
            // The number of wedges has to stay a multiple of four for that.
            layers.push_back({Intersect(tri, face), wedges[i % 4], 0});
        }
        layers.push_back({Circle(hub, u.L(0.15f)), kWhite, 0.6f});
        layers.push_back(
            {Offset(Polygon({u.P(-0.16f, -0.9f), u.P(0.16f, -0.9f), u.P(0, -0.58f)}), u.L(0.04f)),
             kStrawberryDeep});
        return layers;
    }
    if (name == "video_badge") {
        return {
            {RoundRect(u.P(-0.8f, -0.52f), u.P(0.8f, 0.52f), u.L(0.24f)), kMango},
            {Offset(Polygon({u.P(-0.16f, -0.26f), u.P(0.3f, 0), u.P(-0.16f, 0.26f)}), u.L(0.07f)), kWhite}};
    }
    if (name == "topping") {
        std::vector<Layer> layers;
        const std::pair<glm::vec2, Color> balls[] = {
            {{0, -0.3f}, kMango}, {{-0.32f, 0.24f}, kChocolate}, {{0.32f, 0.24f}, kStrawberry}};
        // Each highlight follows its own ball directly, because the balls overlap and a later ball
        // has to cover the earlier one together with its shine.
        for (const auto& [p, c] : balls) {
            layers.push_back({Circle(u.P(p.x, p.y), u.L(0.36f)), c});
            layers.push_back(
                {Ellipse(u.P(p.x - 0.1f, p.y - 0.13f), {u.L(0.12f), u.L(0.08f)}), Hex(0xFFFFFF, 0.75f), 0});
        }
        return layers;
    }
    if (name == "trash") {
        // The handle comes before the lid so that the lid hides its lower part, leaving a loop
        // that looks attached.
        return {
            {Offset(Polygon({u.P(-0.44f, -0.28f), u.P(0.44f, -0.28f), u.P(0.34f, 0.7f), u.P(-0.34f, 0.7f)}),
                    u.L(0.05f)),
             kWhite},
            {RoundRect(u.P(-0.2f, -0.64f), u.P(0.2f, -0.4f), u.L(0.07f)), kWhite},
            {RoundRect(u.P(-0.62f, -0.5f), u.P(0.62f, -0.3f), u.L(0.08f)), kWhite},
            {Capsule(u.P(-0.15f, -0.08f), u.P(-0.12f, 0.48f), u.L(0.045f)), kInk, 0},
            {Capsule(u.P(0.15f, -0.08f), u.P(0.12f, 0.48f), u.L(0.045f)), kInk, 0}};
    }
    if (name == "tick") {
        return {{Union(Capsule(u.P(-0.5f, 0.04f), u.P(-0.14f, 0.4f), u.L(0.17f)),
                       Capsule(u.P(-0.14f, 0.4f), u.P(0.54f, -0.4f), u.L(0.17f))),
                 kWhite}};
    }
    // Turned by 135 degrees about the glyph's centre for the call button, while the end button
    // below keeps the handset flat and takes back most of the lift given in Handset.
    if (name == "phone") return {{Rotate(Handset(u), u.c, -kPi * 0.75f), kWhite}};
    if (name == "phone_end") return {{Translate(Handset(u), {0, u.L(0.1f)}), kWhite}};
    if (name == "mic") return MicLayers(u);
    if (name == "mic_off") {
        auto layers = MicLayers(u);
        layers.push_back({Slash(u), kOff});
        return layers;
    }
    if (name == "camera_switch") {
        // The second arrow is the first turned by half a circle: both angles differ by pi. A
        // quarter of pi stays free between one arrow's end and the other's start, which gives the
        // arrowhead its room.
        return {{ArrowArc(u, -kPi * 0.95f, -kPi * 0.2f), kWhite},
                {ArrowArc(u, kPi * 0.05f, kPi * 0.8f), kWhite}};
    }
    if (name == "star") return {{Offset(Star(u.P(0, 0.06f), u.L(0.66f), u.L(0.3f), 5), u.L(0.08f)), kMango}};
    if (name == "heart") return {{Heart(u.P(0, 0.04f), u.L(1.45f)), kStrawberry}};
    if (name == "crown") {
        std::vector<Layer> layers{
            {Offset(Polygon({u.P(-0.68f, 0.45f), u.P(-0.68f, -0.3f), u.P(-0.34f, 0.02f), u.P(0, -0.5f),
                             u.P(0.34f, 0.02f), u.P(0.68f, -0.3f), u.P(0.68f, 0.45f)}),
                    u.L(0.06f)),
             kMango}};
        // One ball per spike, each 0.12 above the spike's point. Moving a spike in the polygon
        // means moving its ball here too.
        for (glm::vec2 p : {glm::vec2(-0.68f, -0.42f), glm::vec2(0, -0.62f), glm::vec2(0.68f, -0.42f)})
            layers.push_back({Circle(u.P(p.x, p.y), u.L(0.11f)), kStrawberry, 0.6f});
        layers.push_back({Circle(u.P(0, 0.2f), u.L(0.1f)), kSky, 0.5f});
        return layers;
    }
    if (name == "flame") {
        // The triangle's base corners at x = -0.44 and 0.44, y = 0.16 lie almost exactly on the
        // circle, so the sides flow into the round bottom without a step. The inner flame is
        // fitted the same way.
        const Shape outer = Union(Circle(u.P(0, 0.28f), u.L(0.46f)),
                                  Polygon({u.P(-0.44f, 0.16f), u.P(0.08f, -0.82f), u.P(0.44f, 0.16f)}));
        const Shape inner = Union(Circle(u.P(0, 0.4f), u.L(0.24f)),
                                  Polygon({u.P(-0.23f, 0.34f), u.P(0.04f, -0.2f), u.P(0.23f, 0.34f)}));
        return {{outer, Hex(0xFF9F6B)}, {inner, kMango, 0}};
    }
    if (name == "wifi_off") {
        // The full wifi fan with a small cross badge: a slash through it would hide half the arcs.
        std::vector<Layer> layers{{Circle(u.P(-0.1f, 0.36f), u.L(0.12f)), kWhite}};
        // Angles from -0.78 pi to -0.22 pi are centred on -pi / 2, which is straight up, so the
        // fan opens evenly over the dot.
        for (float r : {0.32f, 0.58f, 0.84f})
            layers.push_back(
                {Arc(u.P(-0.1f, 0.38f), u.L(r), u.L(0.09f), -kPi * 0.78f, -kPi * 0.22f), kWhite});
        // The badge follows the arcs because it overlaps their right side, and its ink ring
        // separates it from them.
        layers.push_back({Circle(u.P(0.5f, 0.52f), u.L(0.3f)), kOff});
        layers.push_back({Capsule(u.P(0.4f, 0.42f), u.P(0.6f, 0.62f), u.L(0.055f)), kWhite, 0});
        layers.push_back({Capsule(u.P(0.4f, 0.62f), u.P(0.6f, 0.42f), u.L(0.055f)), kWhite, 0});
        return layers;
    }
    // An empty stack marks an unknown name; DrawGlyph turns it into false.
    return {};
}

// Disc colour of each icon button.
const std::map<std::string, Color>& DiscColors() {
    // Built on the first call and kept for the whole run, so callers may hold references into it.
    // The map is sorted, which makes the order of names and of written files alphabetical whatever
    // the order here. A key without a branch in Glyph would still yield a button, but a bare disc.
    static const std::map<std::string, Color> colors = {{"gear", kSky},
                                                        {"sound_on", kMatcha},
                                                        {"sound_off", Hex(0xD9CFCB)},
                                                        {"vibration_on", kTaro},
                                                        {"vibration_off", Hex(0xD9CFCB)},
                                                        {"arrow_left", kMango},
                                                        {"arrow_right", kMango},
                                                        {"back", kStrawberry},
                                                        {"camera", kSky},
                                                        {"eye", kTaro},
                                                        {"eye_off", kTaro},
                                                        {"lock", Hex(0xC9B8D8)},
                                                        {"play", kMatcha},
                                                        {"plus", kMatcha},
                                                        {"close", kStrawberry},
                                                        {"background", kSky},
                                                        {"chat", kTaro},
                                                        {"video", kStrawberry},
                                                        {"cup", kCream},
                                                        {"sparkles", kTaro},
                                                        {"spin", kCream},
                                                        {"video_badge", kStrawberry},
                                                        {"topping", kCream},
                                                        {"trash", kStrawberry},
                                                        {"tick", kMatcha},
                                                        {"phone", kMatchaDeep},
                                                        {"phone_end", kOff},
                                                        {"mic", kSky},
                                                        {"mic_off", Hex(0xD9CFCB)},
                                                        {"camera_switch", kSky},
                                                        {"star", kSky},
                                                        {"heart", kCream},
                                                        {"crown", kTaro},
                                                        {"flame", kCream},
                                                        {"wifi_off", kSky}};
    return colors;
}

} // namespace

bool DrawGlyph(Canvas& canvas, const std::string& name, glm::vec2 centre, float size) {
    // `size` is the full width, while Unit wants half of it.
    const Unit u{centre, size * 0.5f};
    const auto layers = Glyph(name, u);
    // Leaves before anything is painted, so an unknown name doesn't touch the canvas.
    if (layers.empty()) return false;
    // Ink is a twentieth of the size but at least 2 pixels: size 92 gives 4.6, while size 30 would
    // give 1.5 and is raised to 2. The floor applies below size 40.
    const float ink = std::max(2.0f, size * 0.05f);
    // One soft shadow under the whole glyph, then each layer ringed by ink.
    Shape all = Offset(layers[0].shape, ink);
    // Each shape is grown by its own ring, so the shadow matches the inked silhouette. The first
    // layer was grown by the full ink whatever its `outline` says, so the bottom layer of a glyph
    // should keep the default of 1.
    for (size_t i = 1; i < layers.size(); ++i)
        all = Union(all, Offset(layers[i].shape, ink * layers[i].outline));
    // One call for the joined shape: a shadow per layer would darken wherever layers overlap and
    // fall on the layers below.
    canvas.Shadow(all, Hex(0x5A3B2E, 0.22f), size * 0.03f, {0, size * 0.035f});
    for (const auto& l : layers) {
        // The ring is a larger copy in ink, mostly covered by the fill that follows. Doing both
        // per layer lets an upper layer's ring show against the layers beneath it.
        if (l.outline > 0) canvas.Fill(Offset(l.shape, ink * l.outline), kInk);
        canvas.Fill(l.shape, l.fill);
    }
    return true;
}

const std::vector<std::string>& GlyphNames() {
    // Filled once from the keys of DiscColors, so the list can't drift from the buttons that
    // WriteIcons produces.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, color] : DiscColors())
            n.push_back(name);
        return n;
    }();
    return names;
}

void WriteIcons(AssetWriter& out) {
    for (const auto& [name, color] : DiscColors()) {
        Canvas c(160, 160);
        // Two pixels above the middle of the canvas, which leaves more space below for the shadow.
        const glm::vec2 centre(80, 78);
        const Shape disc = Circle(centre, 70);
        c.Shadow(disc, kShadow, 6, {0, 5});
        c.FillOutlined(disc,
                       Radial(centre - glm::vec2(22, 26), 110, Lighter(color, 0.35f), Darker(color, 0.06f)),
                       Darker(color, 0.28f), 5);
        c.Fill(Ellipse(centre + glm::vec2(0, -38), {38, 16}), Hex(0xFFFFFF, 0.35f));
        // The glyph's square fits in the disc even at its corners: half of 92 times the square
        // root of 2 is about 65, under the radius of 70. It is drawn after the gloss so that the
        // shine stays on the disc.
        DrawGlyph(c, name, centre, 92);
        out.Picture("icon/" + name, c);
        // The reminders' large icon: the cup on its disc, as on the menu.
        if (name == "cup") out.Picture("notify/large_icon", c);
    }
}

} // namespace assetgen
