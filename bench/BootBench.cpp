// The boot: wall time of the headless boot (6.7 s of game time) in process; in process, the start
// to the first frame shown in a window (the app made, the loading scene started, one frame drawn
// and presented; the teardown is not timed); the whole process from start to its first frame and
// exit, headless and windowed; and the peak memory of the boot and of a long windowed play through
// every screen, each as a process of its own. Window ones run under xvfb-run.
//
//   build/default/quenzy_bench --benchmark_filter='Boot|FirstFrame|PeakMemory'

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchGame.h"

namespace {

void BM_HeadlessBoot(benchmark::State& state) {
    qz::Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        std::string dir = MakeBenchDir();
        AppOptions o;
        o.dataDir = dir;
        o.clock = 1797984000;
        std::unique_ptr<App> app = App::Create(o, nullptr);
        state.ResumeTiming();
        app->Start();
        WaitGameTime(*app, 6.7);
        benchmark::DoNotOptimize(app->engine().ActiveSceneName());
        state.PauseTiming();
        app.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessBoot)->Unit(benchmark::kMillisecond);

// The program's own peak resident set (VmHWM), KiB, or -1 when it cannot be read.
long PeakOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Runs a program once; returns its exit status, and its peak resident set in KiB. wait4's
// ru_maxrss is no good here: it also counts what the forked child held before its exec, which is
// this process's own memory. So the child runs traced, and its VmHWM is read as it exits.
int RunProcess(const std::vector<std::string>& args, long* maxRssKiB) {
    pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    int status = 0;
    long peak = -1;
    bool options = false;
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int pass = WSTOPSIG(status);
        if (!options) {
            // The stop after the exec.
            ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
            options = true;
            pass = 0;
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peak = PeakOf(pid);
            pass = 0;
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(intptr_t(pass)));
    }
    if (maxRssKiB) *maxRssKiB = peak;
    return status;
}

void ProcessToFirstFrame(benchmark::State& state, bool window) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    std::string dir = MakeBenchDir();
    long rss = 0;
    for (auto _ : state) {
        std::vector<std::string> args{QUENZY_EXE, "--data-dir", dir, "--quit-after-frames", "1"};
        if (!window) args.push_back("--headless");
        int status = RunProcess(args, &rss);
        if (status != 0) {
            state.SkipWithError(("the game did not exit cleanly: status " + std::to_string(status)).c_str());
            break;
        }
    }
    state.counters["peak_rss_MiB"] = double(rss) / 1024.0;
    std::filesystem::remove_all(dir);
}
void BM_ProcessToFirstFrameHeadless(benchmark::State& state) {
    ProcessToFirstFrame(state, false);
}
void BM_ProcessToFirstFrameWindow(benchmark::State& state) {
    ProcessToFirstFrame(state, true);
}
// The floor of the window's figure: a program of SDL alone opens a window of the same size and
// shows one frame.
// Runs the bare window program with `args` as each iteration, its peak memory as a counter.
void RunBareWindow(benchmark::State& state, const std::vector<std::string>& args) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    long rss = 0;
    for (auto _ : state) {
        if (RunProcess(args, &rss) != 0) {
            state.SkipWithError("the bare window did not exit cleanly");
            break;
        }
    }
    state.counters["peak_rss_MiB"] = double(rss) / 1024.0;
}
void BM_ProcessBareSdlWindow(benchmark::State& state) {
    RunBareWindow(state, {QUENZY_BARE_WINDOW_EXE});
}
BENCHMARK(BM_ProcessToFirstFrameHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessToFirstFrameWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessBareSdlWindow)->Unit(benchmark::kMillisecond);

// Peak memory of a whole headless boot to the menu, as a separate process.
void BM_HeadlessBootProcessPeakMemory(benchmark::State& state) {
    std::string dir = MakeBenchDir();
    std::string script = dir + "/boot.json";
    FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("{\"steps\": [{\"wait\": 6.7}]}", f);
    std::fclose(f);
    long rss = 0;
    for (auto _ : state) {
        if (RunProcess({QUENZY_EXE, "--headless", "--data-dir", dir, "--script", script}, &rss) != 0)
            state.SkipWithError("the game did not exit cleanly");
    }
    state.counters["peak_rss_MiB"] = double(rss) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessBootProcessPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartToFirstFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    qz::Log::SetEcho(false);
    for (auto _ : state) {
        std::string dir = MakeBenchDir();
        AppOptions o;
        o.dataDir = dir;
        o.clock = 1797984000;
        o.window = true;
        o.vsync = false;
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<App> app = App::Create(o, nullptr);
        if (!app) {
            state.SkipWithError("no window");
            break;
        }
        app->Start();
        app->Frame(App::kHeadlessFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        app.reset();
        std::filesystem::remove_all(dir);
    }
}
BENCHMARK(BM_StartToFirstFrameWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// A long play in a window, through every screen: the menu, the picker paged through, a drink with
// toppings and every background, back, the custom-drink, chat and video-call screens.
void BM_LongPlayWindowPeakMemory(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    std::string dir = MakeBenchDir();
    auto tap = [](const std::string& name, const std::string& then) {
        return ", {\"tap\": \"" + name + "\"}, " + then;
    };
    std::string steps = R"js({"wait": 7})js" + tap("Btn_OpenPlayMode", R"js({"wait": 1})js");
    for (int i = 0; i < 13; ++i)
        steps += tap("Btn_Next(true)", R"js({"wait": 0.4})js");
    steps += tap("Btn_Drink", R"js({"wait": 11})js");
    for (int i = 0; i < 46; ++i)
        steps += tap("Btn_InstantiateTopping(" + std::to_string(i) + ")", R"js({"frames": 2})js");
    steps += tap("Btn_ShowBG", R"js({"wait": 1})js");
    for (int i = 0; i < 8; ++i)
        steps += tap("Btn_ChangeBG(" + std::to_string(i) + ")", R"js({"wait": 0.5})js");
    steps += R"js(, {"accel": [0, 1, 0]}, {"wait": 6}, {"accel": [0, -1, 0]})js" +
             tap("Btn_Back", R"js({"wait": 2})js");
    for (const char* mode : {"Btn_DIYMode", "Btn_ChatMode", "Btn_VideoMode"})
        steps += tap(mode, R"js({"wait": 1.5})js") + tap("Btn_BackToMenu", R"js({"wait": 1})js");
    const std::string script = dir + "/long.json";
    FILE* f = std::fopen(script.c_str(), "w");
    std::fputs(("{\"steps\": [" + steps + "]}").c_str(), f);
    std::fclose(f);
    long rss = 0;
    for (auto _ : state) {
        if (RunProcess({QUENZY_EXE, "--window", "--data-dir", dir, "--script", script}, &rss) != 0)
            state.SkipWithError("the game did not exit cleanly");
    }
    state.counters["peak_rss_MiB"] = double(rss) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LongPlayWindowPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor of the long play's peak: a program of SDL alone shows 30 frames in a window of the
// same size (the renderer, the driver and the window buffers, no picture of the game).
void BM_BareSdlWindowPeakMemory(benchmark::State& state) {
    RunBareWindow(state, {QUENZY_BARE_WINDOW_EXE, "30"});
}
BENCHMARK(BM_BareSdlWindowPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
