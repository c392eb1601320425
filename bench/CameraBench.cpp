// One new frame of a synthetic camera: what a window run pays each time the picture moves
// (30 times a second while the camera shows).

#include <benchmark/benchmark.h>

#include "platform/media/Cameras.h"
#include "platform/media/SyntheticCameras.h"

namespace {

void BM_SyntheticCameraFrame(benchmark::State& state) {
    double now = 0;
    qz::Cameras cameras(std::make_unique<qz::SyntheticCameras>(*qz::SyntheticCameras::ParseList("back"),
                                                               [&now] { return now; }));
    const int width = int(state.range(0)), height = int(state.range(1));
    std::shared_ptr<qz::CameraFeed> feed = cameras.CreateFeed("back", width, height);
    feed->Play();
    for (auto _ : state) {
        now += 1.0 / qz::SyntheticCameras::kFramesPerSecond;
        benchmark::DoNotOptimize(feed->Pixels().data());
    }
    state.counters["pixels"] = double(feed->width()) * double(feed->height());
}
BENCHMARK(BM_SyntheticCameraFrame)->Args({1080, 1920})->Args({300, 450})->Unit(benchmark::kMillisecond);

} // namespace
