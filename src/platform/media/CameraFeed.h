#pragma once
// A live camera picture: created for one device at a requested size (Cameras::CreateFeed),
// started and stopped, and shown by a RawImage as its texture source. It reports the size the
// device actually delivers and how its picture must be turned and mirrored to stand upright:
//
//     image.localScale = feed.videoVerticallyMirrored() ? (1, -1, 1) : (1, 1, 1);
//     image.rotation   = -feed.videoRotationAngle() degrees about the screen axis;
//
// A feed whose device could not be opened stays empty: Play logs an error, width() and height()
// are 0. Feeds must go before the renderer that drew them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/CameraStream.h"
#include "platform/render/StreamingTexture.h"
#include "platform/render/TextureSource.h"

namespace qz {

class CameraFeed : public TextureSource {
public:
    CameraFeed(std::string deviceName, glm::ivec2 requested, std::unique_ptr<CameraStream> stream);
    ~CameraFeed() override;
    CameraFeed(const CameraFeed&) = delete;
    CameraFeed& operator=(const CameraFeed&) = delete;

    const std::string& deviceName() const { return deviceName_; }
    glm::ivec2 requestedSize() const { return requested_; }

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

    // The delivered size in pixels; 0 x 0 when the device could not be opened.
    int width() const;
    int height() const;
    // Degrees the picture must be turned counter-clockwise to appear upright.
    int videoRotationAngle() const;
    // The picture arrives upside down.
    bool videoVerticallyMirrored() const;

    // The newest frame, RGBA, row 0 at the top; empty before the first frame. A stopped feed
    // keeps its last frame.
    const std::vector<uint8_t>& Pixels();
    // Frames received since creation.
    uint64_t frameCount() const { return frames_; }

    SDL_Texture* GetTexture(SDL_Renderer* renderer) override;
    glm::ivec2 PixelSize() const override { return {width(), height()}; }

private:
    void Pull(); // takes the stream's newest frame while playing

    std::string deviceName_;
    glm::ivec2 requested_;
    std::unique_ptr<CameraStream> stream_;
    bool playing_ = false;
    std::vector<uint8_t> pixels_;
    uint64_t frames_ = 0;
    StreamingTexture texture_;
};

} // namespace qz
