#pragma once
// A backend's open camera: the frames of one device at one capture size. CameraFeed wraps it;
// the game never sees this.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace qz {

class CameraStream {
public:
    virtual ~CameraStream() = default;
    // Begins capture; false (with a log line) when the device refuses.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // The capture size in pixels the device agreed to (not always the one asked for).
    virtual glm::ivec2 Size() const = 0;
    // Degrees the picture must be turned (counter-clockwise) to stand upright: 0, 90, 180, 270.
    virtual int RotationAngle() const = 0;
    // The picture arrives upside down (rows bottom first).
    virtual bool VerticallyMirrored() const = 0;
    // Writes the newest frame into `rgba` (Size().x * Size().y * 4 bytes, row 0 at the top) when
    // one came since the last call; false when there is nothing new.
    virtual bool ReadFrame(std::vector<uint8_t>& rgba) = 0;
};

} // namespace qz
