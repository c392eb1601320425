#include "platform/input/ScriptAccelerometer.h"

#include <cmath>

#include "platform/runtime/Log.h"

namespace qz {

bool ScriptAccelerometer::ApplyStep(const ordered_json& step) {
    if (!step.is_object() || !step.contains("accel")) return false;
    const ordered_json& value = step["accel"];
    auto refuse = [&](const char* why) {
        Log::Error("script: \"accel\" {} ({}); the reading stays ({}, {}, {})", why, DumpJson(value),
                   reading_.x, reading_.y, reading_.z);
        return false;
    };
    if (!value.is_array() || value.size() != 3) return refuse("must be three numbers [x, y, z]");
    glm::vec3 reading;
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number()) return refuse("must be three numbers [x, y, z]");
        const double v = value[i].get<double>();
        if (!std::isfinite(v) || std::abs(v) > kMaxReading) return refuse("is out of the sensor's range");
        reading[i] = float(v);
    }
    reading_ = reading;
    return true;
}

} // namespace qz
