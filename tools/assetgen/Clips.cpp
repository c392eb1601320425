// The characters' call clips: each character sits in a little tea shop in its own colour, bobs,
// blinks and chatters while pearls drift up behind it. Four seconds that loop without a seam,
// with a babbling voice whose syllables open the mouth.

#include "AssetWriter.h"
#include "Faces.h"
#include "Generators.h"
#include "Palette.h"
#include "Random.h"
#include "content/Characters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

using namespace palette;

constexpr int kWidth = 360; // a portrait picture, a third of the screen's pixels
constexpr int kHeight = 640;
constexpr int kFps = 12;
constexpr float kSeconds = 4.0f;
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;
constexpr float kTau = 2 * kPi;

glm::vec2 V(float x, float y) {
    return {x, y};
}

struct Syllable {
    float start, length; // s
    float hz;            // voice pitch
    float f1, f2;        // the vowel's two formants, Hz
};

// What the character says in one loop: bursts of syllables with pauses, over before the end so
// the loop joins in silence.
std::vector<Syllable> Chatter(int look) {
    const float pitch[] = {190, 300, 260, 220};
    const float vowels[][2] = {{800, 1200}, {500, 900}, {450, 1900}, {320, 2200}, {380, 850}};
    Random rng(uint64_t(17 + look));
    std::vector<Syllable> out;
    float t = 0.3f;
    while (t < kSeconds - 0.6f) {
        const int burst = 3 + rng.Below(4);
        for (int i = 0; i < burst && t < kSeconds - 0.45f; ++i) {
            const float* v = vowels[rng.Below(5)];
            const float length = rng.Range(0.11f, 0.2f);
            out.push_back({t, length, pitch[look % 4] * rng.Range(0.9f, 1.2f), v[0], v[1]});
            t += length + rng.Range(0.03f, 0.07f);
        }
        t += rng.Range(0.25f, 0.45f);
    }
    return out;
}

float MouthAt(const std::vector<Syllable>& words, float t) {
    float open = 0;
    for (const Syllable& s : words)
        if (t >= s.start && t < s.start + s.length)
            open = std::max(open, std::sin(kPi * (t - s.start) / s.length));
    return open;
}

// The babble: a buzz of harmonics shaped by the vowel's formants, one syllable after another.
std::vector<float> Voice(const std::vector<Syllable>& words) {
    std::vector<float> s(size_t(kSeconds * kRate), 0.0f);
    for (const Syllable& w : words) {
        const int from = int(w.start * kRate), n = int(w.length * kRate);
        float phase = 0;
        for (int i = 0; i < n && from + i < int(s.size()); ++i) {
            const float u = float(i) / float(n);
            const float hz = w.hz * (1.08f - 0.16f * u); // a falling, speaking lilt
            phase += kTau * hz / kRate;
            float v = 0;
            for (int k = 1; k <= 12; ++k) {
                const float f = hz * float(k);
                const float g = std::exp(-std::pow((f - w.f1) / 180.0f, 2.0f)) +
                                0.6f * std::exp(-std::pow((f - w.f2) / 260.0f, 2.0f)) + 0.15f / float(k);
                v += g * std::sin(phase * float(k));
            }
            s[size_t(from + i)] += v * std::pow(std::sin(kPi * u), 0.6f);
        }
    }
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (float& v : s)
            v *= 0.5f / peak;
    return s;
}

// The shop behind the character: a wall in its colour, a shelf of cups and a counter.
Canvas Backdrop(Color color) {
    Canvas c(kWidth, kHeight);
    const Color top = Lighter(color, 0.6f), bottom = Lighter(color, 0.15f);
    c.FillRows([&](float y) { return Mix(top, bottom, y / kHeight); });
    // Soft stripes of wallpaper.
    for (int i = 0; i < 7; ++i)
        c.Fill(RoundRect(V(float(i) * 56 - 10, -20), V(float(i) * 56 + 14, kHeight + 20.0f), 12),
               Hex(0xFFFFFF, 0.16f));
    // The shelf and its cups.
    c.Shadow(RoundRect(V(20, 150), V(340, 164), 6), kShadow, 5, V(0, 4));
    c.FillOutlined(RoundRect(V(20, 150), V(340, 164), 6), Solid(kMilkTeaDeep), kInk, 3);
    const Color teas[] = {kTaro, kMatcha, kStrawberry, kMango};
    for (int i = 0; i < 4; ++i) {
        const float x = 60 + float(i) * 80;
        const Shape cup = Polygon({V(x - 22, 92), V(x + 22, 92), V(x + 17, 150), V(x - 17, 150)});
        c.FillOutlined(cup, Linear(V(0, 92), V(0, 150), Lighter(teas[i], 0.3f), teas[i]), kInk, 3);
        c.Fill(Capsule(V(x + 6, 70), V(x + 2, 100), 3.5f), Darker(teas[(i + 1) % 4], 0.1f));
        for (int p = 0; p < 3; ++p)
            c.Fill(Circle(V(x - 9 + float(p) * 9, 141), 4), Hex(0x4A3A3A));
    }
    // The counter the character leans on.
    c.Shadow(RoundRect(V(-20, 560), V(380, 700), 18), kShadow, 8, V(0, -4));
    c.FillOutlined(RoundRect(V(-20, 560), V(380, 700), 18),
                   Linear(V(0, 560), V(0, 640), kMilkTea, kMilkTeaDeep), kInk, 4);
    return c;
}

// One picture of the clip at `t` seconds.
Canvas Picture(const content::Character& ch, const Canvas& backdrop, const std::vector<Syllable>& words,
               float t) {
    Canvas c = backdrop;
    const float loop = t / kSeconds;
    // Pearls drifting up, once around the picture per loop, swaying as they go.
    Random rng(uint64_t(101 + ch.look));
    for (int i = 0; i < 12; ++i) {
        const float x0 = rng.Range(10, kWidth - 10), y0 = rng.Range(0, kHeight + 60), r = rng.Range(5, 12);
        const float y = std::fmod(y0 - loop * (kHeight + 60) + 2 * (kHeight + 60), kHeight + 60.0f) - 30;
        const float x = x0 + 10 * std::sin(kTau * (loop + float(i) * 0.13f));
        c.Fill(Circle(V(x, y), r), Hex(0xFFFFFF, 0.45f));
        c.Fill(Circle(V(x - r * 0.3f, y - r * 0.3f), r * 0.3f), Hex(0xFFFFFF, 0.6f));
    }
    const float bob = 7 * std::sin(kTau * 2 * loop);
    const Color fur = FurOf(ch.look);
    // Shoulders behind the counter.
    const Shape body = Ellipse(V(180, 540 + bob * 0.4f), V(125, 125));
    c.FillOutlined(body, Radial(V(140, 520), 200, Lighter(fur, 0.3f), fur), kInk, 5);
    // The character's own cup, raised a little while it talks.
    const float lift = 6 * MouthAt(words, t);
    const glm::vec2 cup = V(262, 486 - lift + bob * 0.4f);
    const Color tea = Hex(ch.color);
    c.Fill(Capsule(cup + V(8, -78), cup + V(2, -30), 5), Darker(tea, 0.3f));
    const Shape glass = Polygon({cup + V(-34, -44), cup + V(34, -44), cup + V(26, 48), cup + V(-26, 48)});
    c.FillOutlined(glass, Linear(cup + V(0, -44), cup + V(0, 48), Lighter(tea, 0.5f), Darker(tea, 0.1f)),
                   kInk, 4);
    for (int p = 0; p < 5; ++p)
        c.Fill(Circle(cup + V(-18 + float(p) * 9, 36 - float(p % 2) * 6), 5), Hex(0x4A3A3A));
    // A paw holding it.
    c.FillOutlined(Circle(cup + V(-30, 16), 20), Solid(fur), kInk, 4);

    const bool blink = (t >= 1.05f && t < 1.2f) || (t >= 2.95f && t < 3.1f);
    DrawAnimalFace(c, ch.look, V(180, 318 + bob), 1.4f, MouthAt(words, t), blink ? 0.0f : 1.0f);
    return c;
}

} // namespace

void WriteClips(AssetWriter& out) {
    for (const content::Character& ch : content::kCharacters) {
        const Canvas backdrop = Backdrop(Hex(ch.color));
        const std::vector<Syllable> words = Chatter(ch.look);
        const int frames = int(kSeconds * kFps);
        out.Clip(
            ch.video, frames, kFps,
            [&](int i) { return Picture(ch, backdrop, words, float(i) / float(kFps)); }, Voice(words), kRate);
    }
}

} // namespace assetgen
