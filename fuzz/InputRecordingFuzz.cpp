// A recorded run to replay: any text. A recording is taken whole or refused with a reason.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input/InputRecorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<qz::ordered_json> json =
        qz::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
    if (!json) return 0;
    std::string problem;
    std::optional<std::vector<qz::InputFrame>> frames = qz::InputRecorder::FromJson(*json, &problem);
    if (!frames) {
        if (problem.empty()) std::abort();
        return 0;
    }
    // What is replayed reaches the physics: only finite readings and frame times.
    for (const qz::InputFrame& f : *frames) {
        if (!std::isfinite(f.dt) || f.dt < 0) std::abort();
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(f.acceleration[i])) std::abort();
    }
    return 0;
}
