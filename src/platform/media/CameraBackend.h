#pragma once
// Where cameras come from: the machine's (V4L2) or made-up ones (synthetic).

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/media/CameraDevice.h"
#include "platform/media/CameraStream.h"

namespace qz {

class CameraBackend {
public:
    virtual ~CameraBackend() = default;
    virtual std::vector<CameraDevice> Devices() = 0;
    // Opens the device for capture near `requested` pixels; null (with a log line) when it is
    // not there or cannot be opened.
    virtual std::unique_ptr<CameraStream> Open(const std::string& name, glm::ivec2 requested) = 0;
};

} // namespace qz
