#include "QoiWriter.h"

#include <array>
#include <cstring>
#include <fstream>

namespace assetgen {

namespace {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

int Slot(const Rgba& p) {
    return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// The chunk tags of the format.
constexpr uint8_t kIndex = 0x00, kDiff = 0x40, kLuma = 0x80, kRun = 0xc0, kRgb = 0xfe, kRgba = 0xff;
constexpr int kLongestRun = 62;

} // namespace

std::vector<uint8_t> EncodeQoi(const std::vector<uint8_t>& pixels, int width, int height, int channels) {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() / 2 + 22);
    for (char c : std::string("qoif"))
        out.push_back(uint8_t(c));
    PutBe32(out, uint32_t(width));
    PutBe32(out, uint32_t(height));
    out.push_back(uint8_t(channels));
    out.push_back(0); // sRGB colour, linear alpha
    std::array<Rgba, 64> seen{};
    for (Rgba& s : seen)
        s.a = 0; // the format starts with every slot zero
    Rgba previous;
    int run = 0;
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &pixels[i * size_t(channels)];
        Rgba px{p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t(255)};
        if (px == previous) {
            ++run;
            if (run == kLongestRun || i + 1 == count) {
                out.push_back(uint8_t(kRun | (run - 1)));
                run = 0;
            }
            continue;
        }
        if (run > 0) {
            out.push_back(uint8_t(kRun | (run - 1)));
            run = 0;
        }
        const int slot = Slot(px);
        if (seen[size_t(slot)] == px) {
            out.push_back(uint8_t(kIndex | slot));
        } else {
            seen[size_t(slot)] = px;
            if (px.a == previous.a) {
                // Differences wrap around as the decoder's byte arithmetic does.
                const int dr = int8_t(uint8_t(px.r - previous.r)), dg = int8_t(uint8_t(px.g - previous.g)),
                          db = int8_t(uint8_t(px.b - previous.b));
                const int drg = dr - dg, dbg = db - dg;
                if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                    out.push_back(uint8_t(kDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
                } else if (drg >= -8 && drg <= 7 && dg >= -32 && dg <= 31 && dbg >= -8 && dbg <= 7) {
                    out.push_back(uint8_t(kLuma | (dg + 32)));
                    out.push_back(uint8_t((drg + 8) << 4 | (dbg + 8)));
                } else {
                    out.insert(out.end(), {kRgb, px.r, px.g, px.b});
                }
            } else {
                out.insert(out.end(), {kRgba, px.r, px.g, px.b, px.a});
            }
        }
        previous = px;
    }
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    return out;
}

bool SaveQoi(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height, int channels,
             std::string& error) {
    const std::vector<uint8_t> bytes = EncodeQoi(pixels, width, height, channels);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    if (!f) {
        error = "the file could not be written";
        return false;
    }
    return true;
}

} // namespace assetgen
