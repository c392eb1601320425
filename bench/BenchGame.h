#pragma once
// A game for a benchmark: its own data folder, a fixed clock, the log kept quiet.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/App.h"
#include "app/Script.h"
#include "platform/runtime/Log.h"

inline std::string MakeBenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenzy-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

struct BenchGame {
    std::string dir = MakeBenchDir();
    std::unique_ptr<App> app;

    // Launched and through the boot to the menu; `app` is null when the window can't open.
    explicit BenchGame(bool window) {
        qz::Log::SetEcho(false);
        AppOptions o;
        o.dataDir = dir;
        o.clock = 1797984000; // 2026-12-23T00:00:00
        o.window = window;
        o.vsync = false; // the frame's own cost, not the display's pace
        app = App::Create(o, nullptr);
        if (!app) return;
        app->Start();
        WaitGameTime(*app, 7.0);
    }
    ~BenchGame() {
        app.reset();
        std::filesystem::remove_all(dir);
    }
};

// Times whole window frames of `game` (made with a window), counting frames a second; skips
// without a display or a window.
inline void TimeWindowFrames(benchmark::State& state, BenchGame& game) {
    if (!game.app) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        game.app->Frame(App::kHeadlessFrame);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Whether a window can be had; otherwise the benchmark is skipped with why.
inline bool HasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}
