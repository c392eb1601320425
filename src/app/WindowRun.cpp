#include "app/WindowRun.h"

#include <cstdio>

#include "app/App.h"

int RunWindow(App& app, int quitAfterFrames) {
    (void)app;
    (void)quitAfterFrames;
    std::fprintf(stderr, "quenzy: the window is not wired yet; use --headless\n");
    return 1;
}
