#pragma once
// One camera of the device, as the camera list names it.

#include <string>

namespace qz {

struct CameraDevice {
    std::string name;           // what a feed is created for ("back", "/dev/video0")
    bool isFrontFacing = false; // faces the player (a selfie camera)
};

} // namespace qz
