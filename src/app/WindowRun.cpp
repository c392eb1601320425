#include "app/WindowRun.h"

#include "app/App.h"
#include "platform/render/WindowLoop.h"

int RunWindow(App& app, int quitAfterFrames) {
    app.Start();
    qz::WindowLoopOptions options;
    options.maxFrames = quitAfterFrames;
    qz::RunWindowLoop(app.engine(), *app.windowEvents(), options);
    return 0;
}
