// The soak: the real game played at random, headless on the virtual clock, for a stated length of
// game time. Tilts, shakes, taps on whatever can be tapped, pauses, focus changes, the network
// coming and going, and now and then a reading no sensor gives. Once a minute it prints the memory
// in use and its peak; with --max-growth-kb it fails when the peak grew more than that from
// --from-minute to the end. Run it in the sanitizer build for findings, in a plain build for
// memory.
//
//   quenzy_soak [--minutes N] [--seed S] [--from-minute M --max-growth-kb K]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/App.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"

namespace {

// Kilobytes from a "Name:   123 kB" line of /proc/self/status.
long StatusKb(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(name);
    while (std::getline(in, line))
        if (line.compare(0, n, name) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}

struct Options {
    int minutes = 60;
    unsigned seed = 1;
    int fromMinute = 10;
    long maxGrowthKb = -1; // no check
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (name == "--minutes" && value > 0)
            o.minutes = int(value);
        else if (name == "--seed" && value >= 0)
            o.seed = unsigned(value);
        else if (name == "--from-minute" && value >= 0)
            o.fromMinute = int(value);
        else if (name == "--max-growth-kb" && value >= 0)
            o.maxGrowthKb = value;
        else
            return false;
    }
    return argc % 2 == 1;
}

class RandomPlayer {
public:
    RandomPlayer(App& app, unsigned seed) : app_(app), rng_(seed) {}

    // One random act of a player (or of the phone around them).
    void Act() {
        const int pick = Uniform(0, 99);
        if (pick < 35)
            TapSomething();
        else if (pick < 60)
            Tilt();
        else if (pick < 70)
            Shake();
        else if (pick < 76)
            app_.SetPointerHeld(Uniform(0, 1) == 1);
        else if (pick < 82)
            PauseAndReturn();
        else if (pick < 88)
            FocusAndReturn();
        else if (pick < 95)
            app_.network().SetOverride(Uniform(0, 3) != 0);
        else
            Nonsense();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app_.Frame(App::kHeadlessFrame);
        frames_ += n;
    }
    long frames() const { return frames_; }
    int taps() const { return taps_; }

private:
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    void TapSomething() {
        std::vector<qz::Button*> buttons;
        for (qz::GameObject* o : app_.engine().AllObjects()) {
            if (!o->activeInHierarchy() || o->destroyed()) continue;
            if (qz::Button* b = o->GetComponent<qz::Button>(); b && b->IsInteractable()) buttons.push_back(b);
        }
        if (buttons.empty()) return;
        if (buttons[size_t(Uniform(0, int(buttons.size()) - 1))]->Click()) taps_++;
    }
    void Tilt() {
        const float a = Real(-3.14159f, 3.14159f);
        app_.accelerometers().script().Set({std::sin(a), -std::cos(a), Real(-0.5f, 0.5f)});
    }
    void Shake() {
        for (int i = 0; i < Uniform(4, 30); ++i) {
            app_.accelerometers().script().Set({i % 2 ? -3.0f : 3.0f, -1.0f, 0.0f});
            Frames(1);
        }
        app_.accelerometers().script().Set({0, -1, 0});
    }
    void PauseAndReturn() {
        app_.engine().NotifyPause(true);
        Frames(Uniform(1, 30));
        app_.engine().NotifyPause(false);
    }
    void FocusAndReturn() {
        app_.engine().NotifyFocus(false);
        Frames(Uniform(1, 30));
        app_.engine().NotifyFocus(true);
    }
    void Nonsense() {
        const float values[] = {INFINITY, -INFINITY, NAN, 1e30f, 400.0f};
        app_.accelerometers().script().Set({values[Uniform(0, 4)], -1.0f, 0.0f});
        Frames(Uniform(1, 10));
        Tilt();
    }

    App& app_;
    std::mt19937 rng_;
    long frames_ = 0;
    int taps_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: quenzy_soak [--minutes N] [--seed S] [--from-minute M --max-growth-kb K]\n");
        return 2;
    }
    qz::Log::SetEcho(false);
    std::string dir = (std::filesystem::temp_directory_path() / "quenzy-soak-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    long peakAtFrom = -1, peak = -1;
    {
        AppOptions appOptions;
        appOptions.dataDir = dir;
        appOptions.clock = 1797984000; // 2026-12-23T00:00:00
        std::string error;
        std::unique_ptr<App> app = App::Create(appOptions, &error);
        if (!app) {
            std::fprintf(stderr, "quenzy_soak: %s\n", error.c_str());
            return 1;
        }
        app->Start();
        RandomPlayer player(*app, options.seed);
        std::mt19937 pause(options.seed + 1);
        const long framesPerMinute = 60L * 60L;
        for (int minute = 1; minute <= options.minutes; ++minute) {
            while (player.frames() < minute * framesPerMinute) {
                player.Act();
                player.Frames(std::uniform_int_distribution<int>(6, 90)(pause));
            }
            const long rss = StatusKb("VmRSS");
            peak = StatusKb("VmHWM");
            if (minute == options.fromMinute) peakAtFrom = peak;
            std::printf("minute %d: rss %ld kB, peak %ld kB, scene %s, game time %.0f s, taps %d\n", minute,
                        rss, peak, app->engine().ActiveSceneName().c_str(), app->engine().time.time,
                        player.taps());
            std::fflush(stdout);
        }
        app->engine().NotifyQuit();
    }
    std::filesystem::remove_all(dir);
    if (options.maxGrowthKb >= 0 && peakAtFrom >= 0) {
        const long growth = peak - peakAtFrom;
        std::printf("peak grew %ld kB from minute %d to minute %d (limit %ld kB)\n", growth,
                    options.fromMinute, options.minutes, options.maxGrowthKb);
        if (growth > options.maxGrowthKb) return 1;
    }
    return 0;
}
