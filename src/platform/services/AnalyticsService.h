#pragma once
// The local stand-in of the analytics service. Events with ordered, typed parameters are kept in
// the table analytics_events of the game's database, under the limits the real service documents
// for names, parameter counts and text lengths: a call outside them is trimmed or refused with a
// warning line, never a crash.
//
// Beside the events it models the service's start-up: the dependency check (answered later, on the
// main loop, with the status the settings or a script give), the default app that brings up the
// crash reporter, and sessions (a new one when the app comes back after the session time-out in
// the background, or starts again after it).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/storage/Json.h"
#include "platform/storage/SqlStatement.h"

struct sqlite3;

namespace qz {

class CrashReporter;
class AnswerQueue;

// What the dependency check reports; only Available means the service can run on the device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

// How the local service behaves, from analytics.json in the data folder.
struct AnalyticsSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool checkFailsToStart = false; // starting the dependency check throws
    double checkSeconds = 0;        // from the check to its answer, s (0: the next frame)
    std::string remoteConfigFile;   // the file that stands for the remote-configuration server

    static constexpr const char* kFileName = "analytics.json";
};

// Reads {"dependencyStatus": "Available", "checkFailsToStart": false, "checkSeconds": 0,
// "remoteConfigFile": "remote.json"}; absent keys keep `base`'s values, a bad value keeps it too
// and adds a line to `problems`.
AnalyticsSettings AnalyticsSettingsFromJson(const ordered_json& obj, AnalyticsSettings base,
                                            std::vector<std::string>& problems);
// The settings in the file at `path` (at most 64 KiB, a regular file): the defaults when there is
// none; a warning line for what cannot be read or is bad.
AnalyticsSettings LoadAnalyticsSettings(const std::string& path);

// Text, 64-bit integer or double.
using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

struct StoredEvent {
    int64_t sequence = 0; // increases with every stored event, across runs
    std::string name;
    std::vector<AnalyticsParam> params;
};

class AnalyticsService : public FrameSystem {
public:
    static constexpr size_t kMaxNameLength = 40;    // event and parameter names, in characters
    static constexpr size_t kMaxParams = 25;        // per event
    static constexpr size_t kMaxTextLength = 100;   // text values, in characters (not bytes)
    static constexpr size_t kMaxKeptEvents = 10000; // older events are dropped when a run starts
    static constexpr int64_t kDefaultSessionTimeoutSeconds = 1800;

    // Makes its tables in `db` (owned by the caller, which must outlive the service) and drops the
    // events beyond the newest `maxKeptEvents`. Null with `error` set when the database refuses.
    static std::unique_ptr<AnalyticsService> Open(sqlite3* db, std::string* error,
                                                  size_t maxKeptEvents = kMaxKeptEvents);
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // --- Start-up
    // Where the asynchronous answers go, and the crash reporter the default app brings up; both
    // owned by the caller. Without answers the dependency check never answers.
    void UseAnswers(AnswerQueue* answers) { answers_ = answers; }
    void UseCrashReporter(CrashReporter* crashes) { crashes_ = crashes; }
    void SetSettings(const AnalyticsSettings& settings) { settings_ = settings; }
    const AnalyticsSettings& Settings() const { return settings_; }
    // The status the next dependency check answers with (a script or a test sets it).
    void SetDependencyStatus(DependencyStatus status) { settings_.dependencyStatus = status; }
    // Checks that the service can run; `done` gets the status on the main loop. Throws
    // std::runtime_error when the check cannot start (as the settings may say).
    void CheckDependenciesAsync(std::function<void(DependencyStatus)> done);
    // The service's default app: the first call brings up the crash reporter, which sends what
    // earlier runs left.
    void InitializeApp();
    bool AppInitialized() const { return appInitialized_; }

    // --- Sessions
    // A run starts: a new session unless the app went to the background less than the session
    // time-out ago.
    void BeginRun();
    // The number of the current session, counted across runs from 1; 0 before BeginRun.
    int64_t SessionNumber() const { return sessionNumber_; }
    void OnAppPause(bool paused) override;

    // Whether the service reports itself usable; false until the start-up says otherwise. The
    // service keeps what it is given either way: gating is the caller's job.
    bool Ready() const { return ready_; }
    void SetReady(bool ready) { ready_ = ready; }

    // Stores the event after the limits: an invalid event name refuses the event; a parameter with
    // an invalid name, or a double that is not finite, is dropped; parameters past kMaxParams are
    // dropped; a longer text is cut to kMaxTextLength characters. Each case logs a warning. True
    // when the event was stored.
    bool LogEvent(std::string_view name, std::vector<AnalyticsParam> params = {});

    // Inactivity after which the service would start a new session, in seconds; kept in the
    // database. Zero or negative values are refused with a warning.
    void SetSessionTimeout(int64_t seconds);
    int64_t SessionTimeout() const;

    // Stored events, oldest first.
    std::vector<StoredEvent> Events() const;
    // One line per event: the name, then each parameter as name=value (text quoted), e.g.
    // reward_fail placement="unlock" errormsg="Load Fail: timeout"
    std::string FormatEvents() const;

    // At most kMaxNameLength letters, digits or underscores, starting with a letter, and not one of
    // the service's reserved prefixes ("firebase_", "google_", "ga_").
    static bool IsValidName(std::string_view name);

private:
    explicit AnalyticsService(sqlite3* db) : db_(db) {}
    bool Prepare(std::string* error);
    std::optional<int64_t> Setting(std::string_view name) const;
    void StoreSetting(std::string_view name, int64_t value, std::string_view what);
    void StartSession();

    sqlite3* db_ = nullptr;
    bool ready_ = false;
    AnswerQueue* answers_ = nullptr;
    CrashReporter* crashes_ = nullptr;
    AnalyticsSettings settings_;
    bool appInitialized_ = false;
    int64_t sessionNumber_ = 0;
    SqlStatement insertEvent_;
    mutable SqlStatement selectEvents_;
    SqlStatement setSetting_;
    mutable SqlStatement getSetting_;
};

} // namespace qz
