#include "app/Script.h"

#include "app/App.h"
#include "app/Taps.h"
#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/RemoteConfig.h"
#include "platform/storage/Json.h"

#include <csignal>
#include <stdexcept>

namespace {

using qz::ordered_json;
using Kind = ScriptStep::Kind;

// A wait in game time gives up after this much virtual time beyond its length.
constexpr double kWaitSlackSeconds = 600;
// One step runs at most a day of game time (or of frames at 60 a second).
constexpr double kMaxWaitSeconds = 86400;
constexpr int64_t kMaxFrames = 86400 * 60;

bool Fail(std::string* error, size_t index, const std::string& why) {
    if (error) *error = "script step " + std::to_string(index + 1) + ": " + why;
    return false;
}

bool ParseStep(const ordered_json& j, size_t i, ScriptStep& s, std::string* error) {
    if (!j.is_object() || j.size() != 1) return Fail(error, i, "must be an object with one key");
    const std::string& key = j.begin().key();
    const ordered_json& v = j.begin().value();
    auto wantBool = [&](Kind kind) {
        if (!v.is_boolean()) return Fail(error, i, "\"" + key + "\" takes true or false");
        s.kind = kind;
        s.flag = v.get<bool>();
        return true;
    };
    if (key == "wait") {
        if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kMaxWaitSeconds))
            return Fail(error, i, "\"wait\" takes seconds from 0 to " + std::to_string(int(kMaxWaitSeconds)));
        s.kind = Kind::Wait;
        s.seconds = v.get<double>();
        return true;
    }
    if (key == "frames") {
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > kMaxFrames)
            return Fail(error, i, "\"frames\" takes a count from 0 to " + std::to_string(kMaxFrames));
        s.kind = Kind::Frames;
        s.frames = v.get<int64_t>();
        return true;
    }
    if (key == "tap" || key == "screenshot") {
        if (!v.is_string() || v.get<std::string>().empty())
            return Fail(error, i, "\"" + key + "\" takes a name");
        s.kind = key == "tap" ? Kind::Tap : Kind::Screenshot;
        s.text = v.get<std::string>();
        return true;
    }
    if (key == "dependency_status") {
        if (!v.is_string() || !qz::DependencyStatusFromName(v.get<std::string>()))
            return Fail(error, i,
                        "\"dependency_status\" takes a status such as \"Available\" or \"UnavailableOther\"");
        s.kind = Kind::DependencyStatus;
        s.text = v.get<std::string>();
        return true;
    }
    if (key == "remote_config") {
        if (!v.is_string()) return Fail(error, i, "\"remote_config\" takes a file name (\"\" for none)");
        s.kind = Kind::RemoteConfig;
        s.text = v.get<std::string>();
        return true;
    }
    if (key == "crash") {
        if (v != "signal" && v != "exception")
            return Fail(error, i, "\"crash\" takes \"signal\" or \"exception\"");
        s.kind = Kind::Crash;
        s.text = v.get<std::string>();
        return true;
    }
    if (key == "hold") return wantBool(Kind::Hold);
    if (key == "network") return wantBool(Kind::Network);
    if (key == "focus") return wantBool(Kind::Focus);
    if (key == "pause") return wantBool(Kind::Pause);
    if (key == "quit") {
        if (v != true) return Fail(error, i, "\"quit\" takes true");
        s.kind = Kind::Quit;
        return true;
    }
    if (key == "accel") {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return Fail(error, i, "\"accel\" takes [x, y, z] in g");
        s.kind = Kind::Accel;
        s.accel = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }
    if (key == "clock") {
        std::optional<int64_t> t = v.is_string() ? qz::WallClock::Parse(v.get<std::string>()) : std::nullopt;
        if (!t) return Fail(error, i, "\"clock\" takes \"YYYY-MM-DDTHH:MM:SS\"");
        s.kind = Kind::Clock;
        s.clock = *t;
        return true;
    }
    return Fail(error, i, "unknown step \"" + key + "\"");
}

} // namespace

std::optional<Script> ParseScript(const std::string& text, std::string* error) {
    std::string why;
    std::optional<ordered_json> json = qz::ParseJson(text, &why);
    if (!json) {
        if (error) *error = "script is not JSON: " + why;
        return std::nullopt;
    }
    if (!json->is_object() || !json->contains("steps") || !(*json)["steps"].is_array()) {
        if (error) *error = "script must be {\"steps\": [ ... ]}";
        return std::nullopt;
    }
    Script script;
    const ordered_json& steps = (*json)["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        ScriptStep s;
        if (!ParseStep(steps[i], i, s, error)) return std::nullopt;
        script.steps.push_back(std::move(s));
    }
    return script;
}

void WaitGameTime(App& app, double seconds) {
    qz::Engine& e = app.engine();
    double end = e.time.time + seconds;
    double giveUp = e.time.unscaledTime + seconds + kWaitSlackSeconds;
    // The slack keeps sums of frame times that should land on the end from falling a frame short.
    while (e.time.time + 1e-6 < end) {
        if (e.time.unscaledTime > giveUp) {
            qz::Log::Warning("script wait of {} s gave up: game time stood still", seconds);
            return;
        }
        app.Frame(App::kHeadlessFrame);
    }
}

bool RunStep(App& app, const ScriptStep& s) {
    qz::Engine& e = app.engine();
    switch (s.kind) {
    case Kind::Wait:
        WaitGameTime(app, s.seconds);
        break;
    case Kind::Frames:
        for (int64_t i = 0; i < s.frames; ++i)
            app.Frame(App::kHeadlessFrame);
        break;
    case Kind::Tap:
        if (!Tap(e, s.text)) qz::Log::Error("tap: no active clickable object named \"{}\"", s.text);
        break;
    case Kind::Hold:
        app.SetPointerHeld(s.flag);
        break;
    case Kind::Accel:
        app.accelerometers().script().Set(s.accel);
        break;
    case Kind::Network:
        app.network().SetOverride(s.flag);
        break;
    case Kind::Focus:
        e.NotifyFocus(s.flag);
        break;
    case Kind::Pause:
        e.NotifyPause(s.flag);
        break;
    case Kind::Clock:
        qz::WallClock::Set(s.clock);
        break;
    case Kind::Screenshot:
        if (!app.Screenshot(s.text)) qz::Log::Error("screenshot \"{}\" could not be saved", s.text);
        break;
    case Kind::DependencyStatus:
        app.analytics().SetDependencyStatus(*qz::DependencyStatusFromName(s.text));
        break;
    case Kind::RemoteConfig:
        app.remoteConfig().SetServerFile(s.text);
        break;
    case Kind::Crash:
        qz::Log::Error("scripted crash: {}", s.text);
        if (s.text == "signal") std::raise(SIGSEGV);
        throw std::runtime_error("scripted crash");
    case Kind::Quit:
        e.NotifyQuit();
        return false;
    }
    return true;
}
