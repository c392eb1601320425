// One first video call in a process of its own, so the clip decoder's library is not loaded yet:
// the game booted to the menu, the call list opened, a character rung for `ring` seconds of wall
// clock (frames paced at 60 a second, as a window shows them) and answered. Prints the wall-clock
// milliseconds from the answer tap to the end of the frame that showed the clip's first picture,
// then the longest frame from the answer on in milliseconds (the tap's handling counted in the
// first). BM_FirstCallClip* run it.
//
//   quenzy_first_call window|headless RING_SECONDS

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/App.h"
#include "app/Script.h"
#include "app/Taps.h"
#include "platform/media/VideoCodecLoader.h"
#include "platform/media/VideoPlayer.h"
#include "platform/runtime/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr double kGiveUpSeconds = 5.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int Run(bool window, double ringSeconds) {
    qz::Log::SetEcho(false);
    std::string dir = (std::filesystem::temp_directory_path() / "quenzy-call-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 2;
    AppOptions o;
    o.dataDir = dir;
    o.clock = 1797984000; // 2026-12-23T00:00:00
    o.window = window;
    o.vsync = false; // paced here, the same in a window and headless
    std::unique_ptr<App> app = App::Create(o, nullptr);
    if (!app) return 2;
    app->Start();
    qz::SetVideoCodecWaits(false); // as the player's window, on the wall clock
    app->UseSyntheticCameras("front,back");
    WaitGameTime(*app, 7.0);
    qz::Engine& engine = app->engine();
    if (!Tap(engine, "Btn_VideoMode")) return 3;
    WaitGameTime(*app, 0.5);
    if (!Tap(engine, "OnItemClick(0)")) return 3;

    // The ring, on the wall clock.
    Clock::time_point next = Clock::now();
    const Clock::time_point ringEnd =
        next + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ringSeconds));
    do {
        app->Frame(App::kHeadlessFrame);
        next += kFrame;
        std::this_thread::sleep_until(next);
    } while (Clock::now() < ringEnd);

    const Clock::time_point answer = Clock::now();
    if (!Tap(engine, "OnButtonAnswerClick")) return 3;
    // Shown by the answer; its picture stays empty until the clip's first one is written.
    qz::GameObject* viewer = engine.Find("videoViewer");
    qz::VideoPlayer* player = viewer ? viewer->GetComponent<qz::VideoPlayer>() : nullptr;
    if (!player || !player->targetTexture) return 3;
    next = answer;
    // The tap is handled within the answer's frame.
    double longest = Ms(Clock::now() - answer);
    double shown = -1;
    while (Ms(Clock::now() - answer) < kGiveUpSeconds * 1000) {
        const Clock::time_point start = Clock::now();
        app->Frame(App::kHeadlessFrame);
        const Clock::time_point end = Clock::now();
        longest = std::max(longest, Ms(end - start));
        if (!player->targetTexture->Empty()) {
            shown = Ms(end - answer);
            break;
        }
        next += kFrame;
        std::this_thread::sleep_until(next);
    }
    app.reset();
    std::filesystem::remove_all(dir);
    if (shown < 0) return 4; // no picture within the give-up time
    std::printf("%.3f %.3f\n", shown, longest);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s window|headless RING_SECONDS\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode != "window" && mode != "headless") return 2;
    return Run(mode == "window", std::atof(argv[2]));
}
