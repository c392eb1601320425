#include "platform/media/Cameras.h"

#include <cassert>

namespace qz {

Cameras::Cameras(std::unique_ptr<CameraBackend> backend) : backend_(std::move(backend)) {
    assert(backend_ && "the camera service needs a backend");
}

std::vector<CameraDevice> Cameras::Devices() {
    return backend_->Devices();
}

std::shared_ptr<CameraFeed> Cameras::CreateFeed(const std::string& deviceName, int width, int height) {
    glm::ivec2 requested{width, height};
    return std::make_shared<CameraFeed>(deviceName, requested, backend_->Open(deviceName, requested));
}

void Cameras::UseBackend(std::unique_ptr<CameraBackend> backend) {
    assert(backend && "the camera service needs a backend");
    backend_ = std::move(backend);
}

namespace Media {
namespace {
Cameras* g_cameras = nullptr;
}

void Use(Cameras* cameras) {
    g_cameras = cameras;
}

Cameras& Camera() {
    assert(g_cameras && "the app hands over the camera service before the game runs");
    return *g_cameras;
}

} // namespace Media
} // namespace qz
