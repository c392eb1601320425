// A menu frame: headless (the game's updates, routines, tweens and layout, without drawing) and in
// a window at 540 x 960 (drawn and shown). Run the window one under xvfb-run.
//
//   build/default/quenzy_bench --benchmark_filter=Menu

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/App.h"
#include "app/Script.h"
#include "app/Taps.h"
#include "platform/runtime/Log.h"

namespace {

struct MenuRun {
    std::string dir;
    std::unique_ptr<App> app;

    explicit MenuRun(bool window) {
        qz::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "quenzy-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : "";
        AppOptions o;
        o.dataDir = dir;
        o.clock = 1797984000;
        o.window = window;
        o.vsync = false; // the frame's own cost, not the display's pace
        app = App::Create(o, nullptr);
        if (!app) return;
        app->Start();
        WaitGameTime(*app, 7.0);
        Tap(app->engine(), "Btn_OpenPlayMode"); // the picker: the busiest menu screen
        WaitGameTime(*app, 1.0);
    }
    ~MenuRun() {
        app.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_MenuFrameHeadless(benchmark::State& state) {
    MenuRun run(false);
    for (auto _ : state) run.app->Frame(App::kHeadlessFrame);
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    MenuRun run(true);
    if (!run.app) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) run.app->Frame(App::kHeadlessFrame);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MenuFrameWindow)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

} // namespace
