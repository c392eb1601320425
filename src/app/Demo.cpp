#include "app/Demo.h"

#include <cstdio>
#include <filesystem>

#include "app/App.h"
#include "app/Script.h"
#include "platform/runtime/Log.h"
#include "platform/services/AnalyticsService.h"

namespace {

// Runs frames until `seconds` of game time have passed, printing each scene change.
void PlayFor(App& app, double seconds, std::string& scene) {
    qz::Engine& e = app.engine();
    double end = e.time.time + seconds;
    while (e.time.time + 1e-6 < end) {
        app.Frame(App::kHeadlessFrame);
        if (e.ActiveSceneName() != scene) {
            scene = e.ActiveSceneName();
            std::printf("[%6.2f s] scene \"%s\"\n", e.time.time, scene.c_str());
        }
    }
}

void Shot(App& app, const std::string& outDir, const char* name) {
    std::string path = (std::filesystem::path(outDir) / name).string();
    if (app.Screenshot(path)) std::printf("[%6.2f s] screenshot %s\n", app.engine().time.time, path.c_str());
}

} // namespace

int RunDemo(App& app, const std::string& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) std::fprintf(stderr, "quenzy: cannot make \"%s\": %s; no screenshots\n", outDir.c_str(), ec.message().c_str());
    std::printf("Quenzy headless demo: the boot on a virtual clock of 1/60 s a frame\n");
    std::string scene;
    app.Start();
    scene = app.engine().ActiveSceneName();
    std::printf("[%6.2f s] scene \"%s\"\n", 0.0, scene.c_str());
    PlayFor(app, 1.0, scene);
    Shot(app, outDir, "01-loading.png");
    PlayFor(app, 6.5, scene);
    Shot(app, outDir, "02-menu.png");
    app.engine().NotifyQuit();
    std::printf("Saved game in %s\n", app.store().Path().c_str());
    return 0;
}

int PrintEvents(App& app) {
    std::fputs(app.analytics().FormatEvents().c_str(), stdout);
    return 0;
}
