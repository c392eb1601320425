/*
 * Turns live window input into script steps. Two listeners queue key presses and focus or pause
 * notices in `heard_`; once a frame PollEvents drains that queue, compares the pointer and the
 * accelerometer with what was last recorded, and counts the frame. Add writes the frames counted
 * so far ahead of a new step, so the steps keep their distance in time. Finish closes a copy of
 * the script, and Save writes that copy to disk.
 */
#include "app/ScriptRecorder.h"

#include <filesystem>
#include <fstream>

#include "platform/runtime/Log.h"

namespace {

ScriptStep Step(ScriptStep::Kind kind) {
    ScriptStep s;
    s.kind = kind;
    return s;
}

ScriptStep Flag(ScriptStep::Kind kind, bool on) {
    ScriptStep s = Step(kind);
    s.flag = on;
    return s;
}

} // namespace

ScriptRecorder::ScriptRecorder(qz::Engine& engine, qz::WindowEvents& events, int64_t startClock,
                               bool keyboardTilt)
    : engine_(engine), events_(events) {
    script_.clock = startClock;
    script_.keyboardTilt = keyboardTilt;
    engine_.AddSystem(this, qz::SystemOrder::Recorder);
    keyListener_ = events_.AddKeyListener([this](const SDL_KeyboardEvent& key) {
        // Releases and auto-repeats are dropped, as a replayed key step stands for one fresh
        // press.
        if (key.type != SDL_KEYDOWN || key.repeat) return;
        ScriptStep s = Step(ScriptStep::Kind::Key);
        s.text = SDL_GetKeyName(key.keysym.sym);
        // A key without a name is skipped, since ParseStep would refuse the step and with it the
        // whole script.
        if (!s.text.empty()) heard_.push_back(std::move(s));
    });
    events_.SetNoticeListener([this](qz::WindowEvents::Notice notice, bool on) {
        // A notice other than Focus is recorded as Pause.
        heard_.push_back(Flag(notice == qz::WindowEvents::Notice::Focus ? ScriptStep::Kind::Focus
                                                                        : ScriptStep::Kind::Pause,
                              on));
    });
}

// The listeners capture `this`, so they must be gone before the members are. The engine and the
// window events must therefore outlive the recorder.
ScriptRecorder::~ScriptRecorder() {
    events_.RemoveKeyListener(keyListener_);
    events_.SetNoticeListener(nullptr);
    engine_.RemoveSystem(this);
}

void ScriptRecorder::Add(ScriptStep step) {
    // The frames counted so far came before this step. After 120 quiet frames a key press gives
    // "frames" 120 and then the key.
    FlushFrames();
    script_.steps.push_back(std::move(step));
}

void ScriptRecorder::FlushFrames() {
    // Steps of the same frame follow each other directly, without a "frames" 0 between them.
    if (frames_ == 0) return;
    ScriptStep s = Step(ScriptStep::Kind::Frames);
    s.frames = frames_;
    script_.steps.push_back(s);
    frames_ = 0;
}

void ScriptRecorder::PollEvents() {
    // What the window heard this frame comes before the frame, as the replay's steps.
    for (ScriptStep& s : heard_)
        Add(std::move(s));
    // Without this the same events would be recorded again in the next frame.
    heard_.clear();

    const qz::Input& input = qz::Input::Get();
    const qz::PointerState& p = input.pointer;
    // `pointer_` starts as a default PointerState, so the first frame writes a move only if the
    // pointer is elsewhere.
    if (p.position != pointer_.position) {
        ScriptStep s = Step(ScriptStep::Kind::Pointer);
        s.point = p.position;
        Add(s);
    }
    // Both edges in one frame: a click (up at the end) or a release and a new press (down).
    if (p.pressed && p.released) {
        // A click ends with held false, which gives hold true and then false; a release and new
        // press gives false and then true. No frame is counted between the two, so the replay
        // applies both before the same frame.
        Add(Flag(ScriptStep::Kind::Hold, !p.held));
        Add(Flag(ScriptStep::Kind::Hold, p.held));
    } else if (p.held != pointer_.held) {
        Add(Flag(ScriptStep::Kind::Hold, p.held));
    }
    pointer_ = p;

    // `accel_` is empty at first, so the first frame writes a reading even if it is zero.
    if (!accel_ || *accel_ != input.acceleration) {
        ScriptStep s = Step(ScriptStep::Kind::Accel);
        s.accel = input.acceleration;
        Add(s);
        accel_ = input.acceleration;
    }
    // Counted last, because the replay must apply this frame's steps before it runs the frame.
    ++frames_;
}

Script ScriptRecorder::Finish() const {
    // Works on a copy, so the pending frames are added there while the recorder's own count stays,
    // and recording can go on afterwards.
    Script done = script_;
    if (frames_ > 0) {
        ScriptStep s = Step(ScriptStep::Kind::Frames);
        s.frames = frames_;
        done.steps.push_back(s);
    }
    done.steps.push_back(Step(ScriptStep::Kind::Quit));
    return done;
}

bool ScriptRecorder::Save(const std::string& path) const {
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ScriptToJson(Finish()).dump(1) << "\n";
        // Closing flushes the buffer, so a full disk shows in the stream's state below. A failed
        // open ends in the same test.
        out.close();
        if (!out) {
            qz::Log::Error("the recording could not be written to \"{}\"", path);
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The stream is closed by now and the file complete, so an earlier recording at `path` is
    // replaced only by a whole one.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is taken before remove() below reuses `ec`.
        qz::Log::Error("the recording could not be written to \"{}\": {}", path, ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
