#include "platform/media/CameraFeed.h"

#include "platform/runtime/Log.h"

namespace qz {

CameraFeed::CameraFeed(std::string deviceName, glm::ivec2 requested, std::unique_ptr<CameraStream> stream)
    : deviceName_(std::move(deviceName)), requested_(requested), stream_(std::move(stream)) {}

CameraFeed::~CameraFeed() {
    Stop();
}

void CameraFeed::Play() {
    if (playing_) return;
    if (!stream_) {
        Log::Error("camera \"{}\" cannot be opened: no picture", deviceName_);
        return;
    }
    if (!stream_->Start()) return;
    playing_ = true;
    Log::Info("camera \"{}\" plays at {}x{}", deviceName_, width(), height());
}

void CameraFeed::Stop() {
    if (!playing_) return;
    stream_->Stop();
    playing_ = false;
}

int CameraFeed::width() const {
    return stream_ ? stream_->Size().x : 0;
}
int CameraFeed::height() const {
    return stream_ ? stream_->Size().y : 0;
}
int CameraFeed::videoRotationAngle() const {
    return stream_ ? stream_->RotationAngle() : 0;
}
bool CameraFeed::videoVerticallyMirrored() const {
    return stream_ && stream_->VerticallyMirrored();
}

void CameraFeed::Pull() {
    if (!playing_) return;
    if (stream_->ReadFrame(pixels_)) ++frames_;
}

const std::vector<uint8_t>& CameraFeed::Pixels() {
    Pull();
    return pixels_;
}

SDL_Texture* CameraFeed::GetTexture(SDL_Renderer* renderer) {
    Pull();
    if (pixels_.empty()) return nullptr;
    return texture_.Update(renderer, stream_->Size(), pixels_.data(), frames_, deviceName_);
}

} // namespace qz
