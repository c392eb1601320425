#pragma once
// Scripted play: {"steps": [ ... ]}, run in order. Shared by the command line and the tests.
//   {"wait": seconds}            game time
//   {"frames": n}
//   {"tap": "objectName"}        a click on the first active clickable object of that name
//   {"hold": true|false}         the primary pointer
//   {"accel": [x, y, z]}         the accelerometer from now on, in g
//   {"network": true|false}
//   {"focus": true|false}
//   {"pause": true|false}
//   {"clock": "YYYY-MM-DDTHH:MM:SS"}
//   {"screenshot": "file.png"}
//   {"dependency_status": "Available"}  what the analytics service's dependency check answers
//   {"remote_config": "FILE"}    the file that stands for the remote-configuration server
//   {"crash": "signal"|"exception"}  crashes the game (SIGSEGV, or an uncaught exception)
//   {"quit": true}               the quit notification, then the run ends

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class App;

struct ScriptStep {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Hold,
        Accel,
        Network,
        Focus,
        Pause,
        Clock,
        Screenshot,
        DependencyStatus,
        RemoteConfig,
        Crash,
        Quit
    };
    Kind kind = Kind::Frames;
    double seconds = 0; // Wait
    int64_t frames = 0; // Frames
    std::string
        text; // Tap: object name; Screenshot, RemoteConfig: file; DependencyStatus: status; Crash: how
    bool flag = false;  // Hold, Network, Focus, Pause
    glm::vec3 accel{0}; // Accel
    int64_t clock = 0;  // Clock: local seconds
};

struct Script {
    std::vector<ScriptStep> steps;
};

// Reads a script; on a fault, empty and `error` says which step and why.
std::optional<Script> ParseScript(const std::string& text, std::string* error);

// Runs one step; false when the run is to end (a quit).
bool RunStep(App& app, const ScriptStep& step);

// Runs frames of virtual time until `seconds` of game time have passed (bounded, so a time scale
// of 0 cannot hang a script).
void WaitGameTime(App& app, double seconds);
