#pragma once
// Made-up cameras for tests, demos and scripted plays: a moving test picture drawn from game
// time, so two runs of the same script see the same frames. Like a phone's, each sensor is
// landscape and its picture needs turning: the rear one by 90 degrees and mirrored vertically,
// the front one by 270 degrees. Turned as the feed says, the picture stands upright: a red band
// along its top, an arrow pointing up, a green mark in its top-left corner and a ball that
// circles on the game clock.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/CameraBackend.h"

namespace qz {

class SyntheticCameras : public CameraBackend {
public:
    using Clock = std::function<double()>; // game seconds

    static constexpr double kFramesPerSecond = 30;
    // Sensor modes, landscape; a request gets the smallest that holds it, else the largest.
    static constexpr glm::ivec2 kModes[] = {{320, 240}, {640, 480}, {1280, 720}};

    // `devices` in list order; `clock` drives the picture.
    SyntheticCameras(std::vector<CameraDevice> devices, Clock clock);

    // The devices of a command-line list: "front,back", "back", "none" or "" (no camera). Rear
    // devices after the first are named "back 2", "back 3", ...; nothing for an unknown word.
    static std::optional<std::vector<CameraDevice>> ParseList(const std::string& list);

    std::vector<CameraDevice> Devices() override { return devices_; }
    std::unique_ptr<CameraStream> Open(const std::string& name, glm::ivec2 requested) override;

    static glm::ivec2 ModeFor(glm::ivec2 requested);

private:
    std::vector<CameraDevice> devices_;
    Clock clock_;
};

} // namespace qz
