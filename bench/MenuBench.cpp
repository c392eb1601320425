// A menu frame: headless (the game's updates, routines, tweens and layout, without drawing) and in
// a window at 540 x 960 (drawn and shown). Run the window one under xvfb-run.
//
//   build/default/quenzy_bench --benchmark_filter=Menu

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchGame.h"
#include "app/Taps.h"

namespace {

// The picker, the busiest menu screen.
struct MenuRun : BenchGame {
    explicit MenuRun(bool window) : BenchGame(window) {
        if (!app) return;
        Tap(app->engine(), "Btn_OpenPlayMode");
        WaitGameTime(*app, 1.0);
    }
};

void BM_MenuFrameHeadless(benchmark::State& state) {
    MenuRun run(false);
    for (auto _ : state)
        run.app->Frame(App::kHeadlessFrame);
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWindow(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    MenuRun run(true);
    TimeWindowFrames(state, run);
}
BENCHMARK(BM_MenuFrameWindow)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

} // namespace
