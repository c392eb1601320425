#pragma once
// Where the accelerometer reading comes from: the device sensor, the keyboard tilt of a desktop,
// or a script. AccelerometerSystem asks the chosen one once a frame.

#include <glm/glm.hpp>

namespace qz {

class AccelerometerBackend {
public:
    // A real sensor reads at most a few g; anything beyond this per axis is a broken source.
    static constexpr float kMaxReading = 16.0f;

    virtual ~AccelerometerBackend() = default;
    // This frame's reading in g, device frame (x to the right edge, y to the top edge, z out of
    // the screen; a phone held upright reads about (0, -1, 0)). `dt` is the frame's unscaled time
    // in seconds, so the tilt keeps working while game time stands still.
    virtual glm::vec3 Read(float dt) = 0;
};

} // namespace qz
