#include "app/WindowRun.h"

#include "app/App.h"
#include "app/KeyHelpOverlay.h"
#include "platform/render/WindowLoop.h"

int RunWindow(App& app, int quitAfterFrames) {
    app.Start();
    if (app.accelerometers().source() == qz::AccelerometerSource::KeyboardTilt)
        AddKeyHelpOverlay(app.engine(), app.accelerometers().keyboardTilt());
    qz::WindowLoopOptions options;
    options.maxFrames = quitAfterFrames;
    qz::RunWindowLoop(app.engine(), *app.windowEvents(), options);
    return 0;
}
