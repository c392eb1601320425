#pragma once
// The reading a scripted play or a test sets: it holds from the moment it is set until the next.

#include <glm/glm.hpp>

#include "platform/input/AccelerometerBackend.h"
#include "platform/storage/Json.h"

namespace qz {

class ScriptAccelerometer : public AccelerometerBackend {
public:
    void Set(glm::vec3 reading) { reading_ = reading; }
    glm::vec3 Read(float) override { return reading_; }

    // Takes the "accel" of a script step, {"accel": [x, y, z]} in g. True when the step had one
    // and it was taken; a malformed one gets a log line and the reading stays as it was.
    bool ApplyStep(const ordered_json& step);

private:
    glm::vec3 reading_{0.0f, -1.0f, 0.0f}; // upright
};

} // namespace qz
