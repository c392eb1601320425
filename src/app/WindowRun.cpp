#include "app/WindowRun.h"

#include <cstdio>

#include "app/App.h"
#include "app/KeyHelpOverlay.h"
#include "app/ScriptRecorder.h"
#include "platform/media/VideoCodecLoader.h"
#include "platform/render/WindowLoop.h"

namespace {

// Starts the game as a window shows it; true when the keyboard tilts the phone.
bool StartWindowed(App& app) {
    app.Start();
    // Read after Start; the answer decides on the key help and, when recording, goes into the
    // script's head.
    const bool keyboard = app.accelerometers().source() == qz::AccelerometerSource::KeyboardTilt;
    if (keyboard) AddKeyHelpOverlay(app.engine(), app.accelerometers().keyboardTilt());
    return keyboard;
}

} // namespace

int RunWindow(App& app, int quitAfterFrames) {
    StartWindowed(app);
    // On the wall clock: a call answered while the clip decoder still loads goes on drawing.
    qz::SetVideoCodecWaits(false);
    qz::WindowLoopOptions options;
    options.maxFrames = quitAfterFrames;
    qz::RunWindowLoop(app.engine(), *app.windowEvents(), options);
    return 0;
}

bool RecordWindow(App& app, const std::string& path) {
    const bool keyboard = StartWindowed(app);
    // Both dereferences need a value: the app must have window events and a set clock. Made before
    // the loop so that it hears the first frame.
    ScriptRecorder recorder(app.engine(), *app.windowEvents(), *app.options().clock, keyboard);
    qz::WindowLoopOptions options;
    // The same step that replayed frames use, so a counted frame lasts equally long in both runs.
    options.fixedDelta = App::kHeadlessFrame;
    options.maxFps = 60;
    const int64_t frames = qz::RunWindowLoop(app.engine(), *app.windowEvents(), options);
    // Saved after the loop has ended, while the recorder still holds its last uncounted frames.
    if (!recorder.Save(path)) {
        std::fprintf(stderr, "quenzy: cannot write the recording \"%s\"\n", path.c_str());
        return false;
    }
    std::printf("Recorded %lld frames into %s\n", static_cast<long long>(frames), path.c_str());
    return true;
}
