#include "platform/render/HeadlessLoop.h"

#include <cmath>

#include "platform/render/RenderSystem.h"
#include "platform/runtime/Log.h"

namespace qz {

void HeadlessLoop::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

void HeadlessLoop::Seconds(float seconds) {
    Frames(int(std::lround(seconds / kFrameTime)));
}

bool HeadlessLoop::Screenshot(const std::string& path) {
    if (!render_) {
        Log::Warning("screenshot {} skipped: this run draws nothing", path);
        return false;
    }
    return render_->Screenshot(path);
}

} // namespace qz
