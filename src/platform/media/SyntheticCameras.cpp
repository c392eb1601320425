#include "platform/media/SyntheticCameras.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

struct Rgb {
    uint8_t r, g, b;
};

// The upright test picture of a w x h portrait frame (y down) at game time t, one column at a
// time: what depends on the row only is worked out once per frame.
class TestPicture {
public:
    TestPicture(int w, int h, double t, bool front) : w_(w), rows_(size_t(h)) {
        for (int y = 0; y < h; ++y) {
            const float fy = (float(y) + 0.5f) / float(h);
            Row& r = rows_[size_t(y)];
            // A sky-to-floor gradient; the front camera's is warmer so the two tell apart.
            r.sky = front ? Rgb{uint8_t(250 - 60 * fy), uint8_t(200 - 80 * fy), uint8_t(170 + 40 * fy)}
                          : Rgb{uint8_t(120 + 60 * fy), uint8_t(190 - 50 * fy), uint8_t(230 - 90 * fy)};
            r.tileRow = int(std::floor(fy * float(h) / (float(w) * kTile)));
            r.fy = fy;
        }
        drift_ = float(std::fmod(t * 0.05, 1.0));
        // A ball circling the middle, once every four seconds.
        const double a = t * 6.283185307 / 4.0;
        ballX_ = (0.5f + 0.28f * float(std::cos(a))) * float(w);
        ballY_ = (0.65f + 0.16f * float(std::sin(a)) * float(w) / float(h)) * float(h);
        ballR2_ = (0.1f * float(w)) * (0.1f * float(w));
    }

    // Colour at (x, y).
    Rgb At(int x, int y) const {
        const Row& r = rows_[size_t(y)];
        const float fx = (float(x) + 0.5f) / float(w_), fy = r.fy;
        Rgb c = r.sky;
        // Checker tiles drifting sideways.
        if ((int(std::floor((fx + drift_) / kTile)) + r.tileRow) % 2 == 0)
            c = {uint8_t(c.r * 0.9f), uint8_t(c.g * 0.9f), uint8_t(c.b * 0.9f)};
        // The top band and the top-left corner mark.
        if (fy < 0.04f) c = {220, 50, 60};
        if (fx < 0.15f && fy < 0.1f) c = {40, 190, 80};
        // An arrow pointing up: a triangle over a stem.
        const float ax = std::fabs(fx - 0.5f);
        if ((fy > 0.12f && fy < 0.3f && ax < (fy - 0.12f) * 0.9f) || (fy >= 0.3f && fy < 0.45f && ax < 0.05f))
            c = {255, 255, 255};
        const float dx = float(x) + 0.5f - ballX_, dy = float(y) + 0.5f - ballY_;
        if (dx * dx + dy * dy < ballR2_) c = {250, 180, 40};
        return c;
    }

private:
    static constexpr float kTile = 0.125f;
    struct Row {
        Rgb sky;
        int tileRow;
        float fy;
    };
    int w_;
    std::vector<Row> rows_;
    float drift_ = 0, ballX_ = 0, ballY_ = 0, ballR2_ = 0;
};

class SyntheticStream : public CameraStream {
public:
    SyntheticStream(glm::ivec2 size, bool front, SyntheticCameras::Clock clock)
        : size_(size), front_(front), clock_(std::move(clock)) {}

    bool Start() override {
        started_ = true;
        lastFrame_ = -1;
        return true;
    }
    void Stop() override { started_ = false; }
    glm::ivec2 Size() const override { return size_; }
    int RotationAngle() const override { return front_ ? 270 : 90; }
    bool VerticallyMirrored() const override { return !front_; }

    bool ReadFrame(std::vector<uint8_t>& rgba) override {
        if (!started_) return false;
        double t = clock_();
        int64_t frame = int64_t(std::floor(t * SyntheticCameras::kFramesPerSecond));
        if (frame == lastFrame_) return false;
        lastFrame_ = frame;
        double frameTime = double(frame) / SyntheticCameras::kFramesPerSecond;
        int w = size_.x, h = size_.y;
        rgba.resize(size_t(w) * size_t(h) * 4);
        // Sensor pixel (sx, sy) is the upright picture's pixel (sy, sx) for the rear camera
        // (mirrored, then turned by -90 degrees) and (sy, w - 1 - sx) for the front one
        // (turned by -270 degrees): the upright picture is h wide and w high.
        const TestPicture picture(h, w, frameTime, front_);
        for (int sy = 0; sy < h; ++sy) {
            for (int sx = 0; sx < w; ++sx) {
                Rgb c = picture.At(sy, front_ ? w - 1 - sx : sx);
                uint8_t* p = &rgba[(size_t(sy) * size_t(w) + size_t(sx)) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
        return true;
    }

private:
    glm::ivec2 size_;
    bool front_;
    SyntheticCameras::Clock clock_;
    bool started_ = false;
    int64_t lastFrame_ = -1;
};

} // namespace

SyntheticCameras::SyntheticCameras(std::vector<CameraDevice> devices, Clock clock)
    : devices_(std::move(devices)), clock_(std::move(clock)) {}

std::optional<std::vector<CameraDevice>> SyntheticCameras::ParseList(const std::string& list) {
    std::vector<CameraDevice> devices;
    if (list == "none" || list.empty()) return devices;
    int backs = 0, fronts = 0;
    for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string word = list.substr(start, comma - start);
        start = comma + 1;
        if (word == "front") {
            ++fronts;
            devices.push_back({fronts == 1 ? "front" : "front " + std::to_string(fronts), true});
        } else if (word == "back") {
            ++backs;
            devices.push_back({backs == 1 ? "back" : "back " + std::to_string(backs), false});
        } else {
            return std::nullopt;
        }
    }
    return devices;
}

glm::ivec2 SyntheticCameras::ModeFor(glm::ivec2 requested) {
    int longSide = std::max(requested.x, requested.y), shortSide = std::min(requested.x, requested.y);
    for (glm::ivec2 mode : kModes)
        if (mode.x >= longSide && mode.y >= shortSide) return mode;
    return kModes[std::size(kModes) - 1];
}

std::unique_ptr<CameraStream> SyntheticCameras::Open(const std::string& name, glm::ivec2 requested) {
    auto it =
        std::find_if(devices_.begin(), devices_.end(), [&](const CameraDevice& d) { return d.name == name; });
    if (it == devices_.end()) {
        Log::Error("no camera named \"{}\"", name);
        return nullptr;
    }
    return std::make_unique<SyntheticStream>(ModeFor(requested), it->isFrontFacing, clock_);
}

} // namespace qz
