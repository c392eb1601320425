#include "platform/input/InputRecorder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/Log.h"
#include "platform/storage/ReadFile.h"
#include "platform/storage/ReplaceFile.h"

namespace qz {
namespace {

constexpr int kVersion = 1;
// An hour of frames is a few megabytes; a recording beyond this is not one.
constexpr size_t kMaxRecordingBytes = size_t(256) << 20;

bool ReadNumber(const ordered_json& value, float& out) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    if (!std::isfinite(v)) return false;
    out = float(v);
    return true;
}

// Reads n finite numbers from a JSON array into out.
bool ReadNumbers(const ordered_json& value, float* out, size_t n) {
    if (!value.is_array() || value.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!ReadNumber(value[i], out[i])) return false;
    return true;
}

bool ReadBool(const ordered_json& obj, const char* key, bool& out) {
    if (!obj.contains(key) || !obj[key].is_boolean()) return false;
    out = obj[key].get<bool>();
    return true;
}

} // namespace

void InputRecorder::StartRecording() {
    frames_.clear();
    next_ = 0;
    mode_ = Mode::Recording;
}

void InputRecorder::Stop() {
    mode_ = Mode::Idle;
}

void InputRecorder::StartReplay(std::vector<InputFrame> frames) {
    frames_ = std::move(frames);
    next_ = 0;
    mode_ = Mode::Replaying;
}

std::optional<float> InputRecorder::NextFrameDelta() const {
    if (mode_ != Mode::Replaying || next_ >= frames_.size()) return std::nullopt;
    return frames_[next_].dt;
}

void InputRecorder::PollEvents() {
    Input& input = Input::Get();
    if (mode_ == Mode::Recording) {
        frames_.push_back({engine_.time.unscaledDeltaTime, input.acceleration, input.pointer});
    } else if (mode_ == Mode::Replaying) {
        if (next_ >= frames_.size()) {
            Log::Info("input replay finished after {} frames", frames_.size());
            mode_ = Mode::Idle;
            return;
        }
        const InputFrame& f = frames_[next_++];
        input.acceleration = f.acceleration;
        input.pointer = f.pointer;
    }
}

ordered_json InputRecorder::ToJson(const std::vector<InputFrame>& frames) {
    ordered_json list = ordered_json::array();
    for (const InputFrame& f : frames) {
        list.push_back({
            {"dt", f.dt},
            {"accel", {f.acceleration.x, f.acceleration.y, f.acceleration.z}},
            {"pointer",
             {{"held", f.pointer.held},
              {"pressed", f.pointer.pressed},
              {"released", f.pointer.released},
              {"position", {f.pointer.position.x, f.pointer.position.y}}}},
        });
    }
    return {{"version", kVersion}, {"frames", std::move(list)}};
}

std::optional<std::vector<InputFrame>> InputRecorder::FromJson(const ordered_json& json,
                                                               std::string* problem) {
    auto fail = [&](const std::string& what) -> std::optional<std::vector<InputFrame>> {
        if (problem) *problem = what;
        return std::nullopt;
    };
    if (!json.is_object() || !json.contains("version") || json["version"] != kVersion)
        return fail("not a version 1 input recording");
    if (!json.contains("frames") || !json["frames"].is_array()) return fail("no \"frames\" list");
    std::vector<InputFrame> frames;
    frames.reserve(json["frames"].size());
    for (size_t i = 0; i < json["frames"].size(); ++i) {
        const ordered_json& f = json["frames"][i];
        const std::string where = "frame " + std::to_string(i);
        if (!f.is_object() || !f.contains("pointer") || !f["pointer"].is_object())
            return fail(where + ": malformed");
        InputFrame frame;
        float accel[3], position[2];
        if (!f.contains("dt") || !ReadNumber(f["dt"], frame.dt) || frame.dt < 0.0f)
            return fail(where + ": \"dt\" must be a number of seconds, 0 or more");
        if (!f.contains("accel") || !ReadNumbers(f["accel"], accel, 3))
            return fail(where + ": \"accel\" must be [x, y, z]");
        const ordered_json& p = f["pointer"];
        if (!ReadBool(p, "held", frame.pointer.held) || !ReadBool(p, "pressed", frame.pointer.pressed) ||
            !ReadBool(p, "released", frame.pointer.released))
            return fail(where + ": the pointer needs \"held\", \"pressed\" and \"released\"");
        if (!p.contains("position") || !ReadNumbers(p["position"], position, 2))
            return fail(where + ": the pointer \"position\" must be [x, y]");
        frame.acceleration = {accel[0], accel[1], accel[2]};
        frame.pointer.position = {position[0], position[1]};
        frames.push_back(frame);
    }
    return frames;
}

bool InputRecorder::Save(const std::string& path) const {
    std::string why;
    if (ReplaceFile(path, DumpJson(ToJson(frames_)), &why)) return true;
    Log::Error("input recording could not be written to \"{}\": {}", path, why);
    return false;
}

bool InputRecorder::LoadReplay(const std::string& path) {
    std::string text, error;
    if (!ReadRegularFile(path, kMaxRecordingBytes, text, &error)) {
        Log::Error("input recording \"{}\" could not be opened ({}); nothing is replayed", path, error);
        return false;
    }
    const std::optional<ordered_json> json = ParseJson(text, &error);
    if (!json) {
        Log::Error("input recording \"{}\" is not JSON ({}); nothing is replayed", path, error);
        return false;
    }
    std::optional<std::vector<InputFrame>> frames = FromJson(*json, &error);
    if (!frames) {
        Log::Error("input recording \"{}\": {}; nothing is replayed", path, error);
        return false;
    }
    StartReplay(std::move(*frames));
    return true;
}

} // namespace qz
