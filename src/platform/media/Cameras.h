#pragma once
// The camera service: the device list and feeds for its devices. The app picks the backend
// (the machine's cameras through V4L2, or synthetic ones for tests, demos and scripted plays)
// and hands the service over through Media::Use; the game reaches it as Media::Camera().
//
//     for (const qz::CameraDevice& d : qz::Media::Camera().Devices())
//         if (!d.isFrontFacing) feed = qz::Media::Camera().CreateFeed(d.name, 1080, 1920);
//     feed->Play();
//     rawImage.SetTextureSource(feed);   // the image holds it weakly; keep `feed`
//
// Camera use needs the camera permission (Device::Permission()); the service does not ask.

#include <memory>
#include <string>
#include <vector>

#include "platform/media/CameraBackend.h"
#include "platform/media/CameraFeed.h"

namespace qz {

class Cameras {
public:
    explicit Cameras(std::unique_ptr<CameraBackend> backend);

    // The devices in the backend's order.
    std::vector<CameraDevice> Devices();
    // A feed, not started, for the device of that name, asking for width x height pixels (the
    // device delivers the nearest size it has). Always a feed: one for a missing device stays
    // empty and says so when played.
    std::shared_ptr<CameraFeed> CreateFeed(const std::string& deviceName, int width, int height);
    // Changes the cameras from now on; feeds made before keep theirs.
    void UseBackend(std::unique_ptr<CameraBackend> backend);

private:
    std::unique_ptr<CameraBackend> backend_;
};

namespace Media {
void Use(Cameras* cameras); // not owned
Cameras& Camera();
} // namespace Media

} // namespace qz
