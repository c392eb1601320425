#pragma once
// Records a windowed play as a script (--record): what the window's input did each frame
// becomes the steps that make a headless run do the same. Frames are counted, so the play must
// run on the virtual clock (1/60 s a frame) to replay exactly; the wall clock it began at and
// whether the keyboard tilted the phone go into the script's head.
//
// Per frame, in the order the window delivered them: focus and pause notifications and key
// presses; then the pointer (moves, presses and releases, a click within one frame as both); then
// the accelerometer reading when it changed (the keyboard tilt, its shakes, the mouse shake or a
// sensor). The end of the run is a quit.

#include <optional>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "app/Script.h"
#include "platform/input/Input.h"
#include "platform/render/WindowEvents.h"
#include "platform/runtime/Engine.h"

class App;

class ScriptRecorder : public qz::FrameSystem {
public:
    // Joins the frame at SystemOrder::Recorder and listens to `events`.
    ScriptRecorder(qz::Engine& engine, qz::WindowEvents& events, int64_t startClock, bool keyboardTilt);
    ~ScriptRecorder() override;
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    void PollEvents() override;

    // The play so far, ending with a quit.
    Script Finish() const;
    // Writes Finish() to `path` (beside it first, then moved over it); false, with a log line,
    // when it cannot be written.
    bool Save(const std::string& path) const;

private:
    void Add(ScriptStep step);
    void FlushFrames();

    qz::Engine& engine_;
    qz::WindowEvents& events_;
    int keyListener_ = 0;
    Script script_;
    std::vector<ScriptStep> heard_; // this frame's notices and keys, in order
    int64_t frames_ = 0;            // frames since the last step
    qz::PointerState pointer_;      // as the replay will have it
    std::optional<glm::vec3> accel_;
};
