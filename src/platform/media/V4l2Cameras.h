#pragma once
// The machine's cameras through Video4Linux (libv4l2 converts whatever the device sends to RGB).
// Devices are the capture nodes /dev/video0 .. /dev/video63, named by their path. A device is
// rear-facing when the driver says its orientation is back or external; front-facing otherwise
// (a laptop's built-in camera faces the player). Its rotation is the driver's sensor rotation;
// V4L2 pictures are never upside down.

#include "platform/media/CameraBackend.h"

namespace qz {

class V4l2Cameras : public CameraBackend {
public:
    static constexpr int kMaxNodes = 64;

    std::vector<CameraDevice> Devices() override;
    std::unique_ptr<CameraStream> Open(const std::string& name, glm::ivec2 requested) override;
};

} // namespace qz
