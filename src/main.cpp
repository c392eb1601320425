// quenzy: the game in a window, or headless on a virtual clock for scripted plays and the demo.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/Demo.h"
#include "app/Dump.h"
#include "app/Script.h"
#include "app/WindowRun.h"
#include "platform/media/SyntheticCameras.h"
#include "platform/render/Pictures.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/storage/DefaultDataDir.h"

namespace {

constexpr int kExitDataFolder = 1;
constexpr int kExitUsage = 2;

int UsageError(const std::string& message) {
    std::fprintf(stderr, "quenzy: %s\n", message.c_str());
    return kExitUsage;
}

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy") return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Quenzy: a bubble-tea drink you tilt to sip"};
    bool headless = false, offline = false, events = false, window = false;
    std::string dataDir = qz::DefaultDataDir(), clock, scriptPath, dumpPath, outDir = "quenzy-demo", artDir;
    cli.add_flag("--headless", headless, "Run without a window, on a virtual clock");
    cli.add_flag("--window", window, "Run a script in a window (on the virtual clock), e.g. for screenshots");
    cli.add_option("--data-dir", dataDir, "Folder of the saved game")->capture_default_str();
    cli.add_option("--clock", clock, "Local wall clock at start, YYYY-MM-DDTHH:MM:SS");
    cli.add_flag("--offline", offline, "Report no network from the start");
    cli.add_option("--script", scriptPath, "Scripted play to run (JSON), headless only");
    cli.add_option("--dump", dumpPath, "Where to write the dump when the script ends");
    cli.add_option("--out", outDir, "Folder for the headless demo's screenshots")->capture_default_str();
    cli.add_option("--art", artDir,
                   "Folder of real art: its pictures replace the generated ones of the same path");
    cli.add_flag("--events", events, "Print the stored analytics events and exit");
    std::string cameras;
    bool refusePermissions = false;
    cli.add_option("--cameras", cameras,
                   "Synthetic cameras instead of the machine's: front,back | front | back | none");
    cli.add_flag("--refuse-permissions", refusePermissions,
                 "The player refuses every permission (the camera)");
    int quitAfterFrames = 0;
    cli.add_option("--quit-after-frames", quitAfterFrames,
                   "Quit after this many frames (for timing the start)")
        ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }

    if (window && headless) return UsageError("--window and --headless exclude each other");
    std::error_code artError;
    if (!artDir.empty() && !std::filesystem::is_directory(artDir, artError))
        return UsageError("--art takes a folder, and \"" + artDir + "\" is none");
    // Real art: the --art folder first, then the source tree's art folder.
    std::vector<std::string> artDirs;
    if (!artDir.empty()) artDirs.push_back(artDir);
    artDirs.push_back(QUENZY_ART_DIR);
    qz::Pictures::SetArtDirs(artDirs);
    AppOptions options;
    options.dataDir = dataDir;
    options.offline = offline;
    if (!cameras.empty() && !qz::SyntheticCameras::ParseList(cameras))
        return UsageError("--cameras takes front,back | front | back | none, not \"" + cameras + "\"");
    options.cameras = cameras;
    options.refusePermissions = refusePermissions;
    if (!clock.empty()) {
        options.clock = qz::WallClock::Parse(clock);
        if (!options.clock) return UsageError("--clock takes YYYY-MM-DDTHH:MM:SS, not \"" + clock + "\"");
    }
    std::optional<Script> script;
    if (!scriptPath.empty()) {
        std::string text, error;
        if (!ReadFile(scriptPath, text)) return UsageError("cannot read the script \"" + scriptPath + "\"");
        script = ParseScript(text, &error);
        if (!script) return UsageError(scriptPath + ": " + error);
        if (!window) headless = true;
    }
    if (window && !HasDisplay()) return UsageError("--window needs a display");
    if (!dumpPath.empty() && !script) return UsageError("--dump needs --script");
    if (!headless && !events && !HasDisplay()) {
        std::printf("No display found: playing the headless demo instead.\n");
        headless = true;
    }
    options.window = !headless && !events;

    // Opening the data folder reports its own failure in the one line below.
    qz::Log::SetEcho(false);
    std::string error;
    std::unique_ptr<App> app = App::Create(options, &error);
    if (!app) {
        std::fprintf(stderr, "quenzy: %s\n", error.c_str());
        return kExitDataFolder;
    }
    // A scripted run's output is its dump, the event listing its own text.
    qz::Log::SetEcho(!script && !events);
    if (events) return PrintEvents(*app);
    if (options.window && !script) return RunWindow(*app, quitAfterFrames);
    if (!script && quitAfterFrames > 0) {
        app->Start();
        for (int i = 0; i < quitAfterFrames; ++i)
            app->Frame(App::kHeadlessFrame);
        app->engine().NotifyQuit();
        return 0;
    }
    if (!script) return RunDemo(*app, outDir);

    app->Start();
    for (const ScriptStep& step : script->steps)
        if (!RunStep(*app, step)) break;
    if (!dumpPath.empty()) {
        std::ofstream out(dumpPath, std::ios::binary);
        out << DumpRun(*app).dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "quenzy: cannot write the dump \"%s\"\n", dumpPath.c_str());
            return kExitUsage;
        }
    }
    return 0;
}
