#pragma once
// Records what the player did each frame (accelerometer and pointer) and plays it back exactly.
// It joins the frame at SystemOrder::Recorder, after every input backend: recording, it reads
// what they wrote this frame; replaying, it writes over them.
//
// File: {"version": 1, "frames": [{"dt": s, "accel": [x, y, z], "pointer":
//        {"held": b, "pressed": b, "released": b, "position": [x, y]}}, ...]}
// Floats are written so that they read back bit for bit. A replay loop that wants the recorded
// frame times runs each frame with NextFrameDelta().

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Json.h"

namespace qz {

struct InputFrame {
    float dt = 0.0f;              // the frame's unscaled time, s
    glm::vec3 acceleration{0.0f}; // g, device frame
    PointerState pointer;
};

class InputRecorder : public FrameSystem {
public:
    enum class Mode { Idle, Recording, Replaying };

    explicit InputRecorder(Engine& engine) : engine_(engine) {}

    void StartRecording(); // drops what was recorded before
    void Stop();
    // Writes the recorded frames; false, with a log line, when the file cannot be written.
    bool Save(const std::string& path) const;

    // Reads a recording and starts playing it from its first frame; false, with a log line, when
    // the file is missing or malformed (nothing is played then).
    bool LoadReplay(const std::string& path);
    void StartReplay(std::vector<InputFrame> frames);

    Mode mode() const { return mode_; }
    const std::vector<InputFrame>& frames() const { return frames_; }
    // While replaying: the recorded time of the frame about to be played.
    std::optional<float> NextFrameDelta() const;

    void PollEvents() override;

    static ordered_json ToJson(const std::vector<InputFrame>& frames);
    // Nothing, with `problem` saying where, when a frame is malformed.
    static std::optional<std::vector<InputFrame>> FromJson(const ordered_json& json, std::string* problem);

private:
    Engine& engine_;
    Mode mode_ = Mode::Idle;
    std::vector<InputFrame> frames_;
    size_t next_ = 0; // replay position
};

} // namespace qz
