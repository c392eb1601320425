#pragma once
// The local stand-in of the remote-configuration service. The game registers in-app defaults,
// fetches the server's values (a local JSON file stands for the server), activates what was
// fetched, and looks values up by key as text that reads as a flag or an integer. Fetched and
// activated values and the fetch information are kept in the game's database, so activated values
// outlive the run as the real service's do. Fetches and activations answer later, on the main
// loop. Like the real client it throttles: past kMaxFetchesPerHour server requests within an hour
// a fetch fails as throttled until the oldest of them is an hour old.
//
// The server file is outside input: only a regular file of at most kMaxFileBytes is read, and only
// keys and values within the limits below are taken (each refusal is a warning line).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/SqlStatement.h"

struct sqlite3;

namespace qz {

class AnswerQueue;

// Key to value text.
using RemoteValues = std::map<std::string, std::string, std::less<>>;

// --- Reading outside text; pure, no service needed (also the entry point of the fuzz target)

inline constexpr size_t kRemoteMaxFileBytes = 256 * 1024;
inline constexpr size_t kRemoteMaxKeys = 2000;
inline constexpr size_t kRemoteMaxKeyLength = 256;        // bytes
inline constexpr size_t kRemoteMaxValueBytes = 16 * 1024; // bytes of the value's text

// Reads a server file's text: one JSON object of key to value, where a value is text, a number
// (kept as its JSON text: 30, 2.5) or true/false ("true", "false"). A key is 1 to
// kRemoteMaxKeyLength letters, digits or underscores, starting with a letter or an underscore.
// Entries that break a rule are left out with a line in `problems`; past kRemoteMaxKeys the rest
// is left out. Empty (and a line in `problems`) when the text is not a JSON object at all.
std::optional<RemoteValues> ParseRemoteValues(std::string_view text, std::vector<std::string>& problems);

// A flag as the service reads it, ignoring case: "1", "true", "t", "yes", "y", "on" are true;
// "0", "false", "f", "no", "n", "off" and "" are false; any other text is not a flag.
std::optional<bool> ParseRemoteFlag(std::string_view text);
// A whole number in decimal digits with an optional sign, within 64 bits; nothing else is one
// (not "", " 3", "3.0" or "1e3").
std::optional<int64_t> ParseRemoteInteger(std::string_view text);

// --- The service

enum class RemoteValueSource { Static, Default, Remote };

// One looked-up value: the active remote value, else the in-app default, else the static empty
// value.
struct RemoteConfigValue {
    std::string text;
    RemoteValueSource source = RemoteValueSource::Static;

    const std::string& StringValue() const { return text; }
    // Empty when the text is not a flag (a missing value is "", so false).
    std::optional<bool> BooleanValue() const { return ParseRemoteFlag(text); }
    // Empty when the text is not a whole number (so also for a missing value).
    std::optional<int64_t> LongValue() const { return ParseRemoteInteger(text); }
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct RemoteFetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure; // no fetch yet: a failure without reason
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    int64_t throttledEndTime = 0; // local wall-clock s; 0 when never throttled
    int64_t fetchTime = 0;        // local wall-clock s of the last successful fetch; 0 when none
};

struct RemoteConfigLatency {
    double fetchSeconds = 0.3;    // from a fetch to its answer, s (>= 0)
    double activateSeconds = 0.1; // from an activation to its answer, s (>= 0)
};

class RemoteConfig {
public:
    static constexpr int kMaxFetchesPerHour = 5;
    static constexpr int64_t kThrottleWindowSeconds = 3600;

    using Latency = RemoteConfigLatency;
    using Reachable = std::function<bool()>;

    // Makes its table in `db` (owned by the caller, which must outlive the service) and reads back
    // what earlier runs kept. `answers` delivers the asynchronous answers. Null with `error` set
    // when the database refuses.
    static std::unique_ptr<RemoteConfig> Open(sqlite3* db, AnswerQueue& answers, Reachable reachable,
                                              std::string* error, Latency latency = {});
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // The file that stands for the server; empty: a server that has no values.
    void SetServerFile(std::string path) { serverFile_ = std::move(path); }
    const std::string& ServerFile() const { return serverFile_; }

    // The in-app defaults, replacing earlier ones; `done` runs on the main loop once they are set
    // (they are in effect at once).
    void SetDefaultsAsync(RemoteValues defaults, std::function<void()> done = {});
    // Asks the server for its values unless the last successful fetch is younger than
    // `maxCacheAgeSeconds` (0 always asks); `done` runs on the main loop when the answer is in.
    void FetchAsync(int64_t maxCacheAgeSeconds, std::function<void()> done);
    // Makes the fetched values the active ones; `done` gets true when they were new.
    void ActivateAsync(std::function<void(bool)> done);

    RemoteConfigValue GetValue(std::string_view key) const;
    RemoteFetchInfo Info() const { return info_; }
    const RemoteValues& Active() const { return active_; }

private:
    RemoteConfig(sqlite3* db, AnswerQueue& answers, Reachable reachable, Latency latency);
    bool Prepare(std::string* error);
    void Load();
    void Save(const char* name, std::string_view value);
    void SaveState();
    // The server's answer to one request; true with `values` set on success.
    bool AskServer(RemoteValues& values, int64_t now);
    void CompleteFetch(int64_t maxCacheAgeSeconds);

    sqlite3* db_;
    AnswerQueue& answers_;
    Reachable reachable_;
    Latency latency_;
    std::string serverFile_;
    RemoteValues defaults_;
    RemoteValues fetched_;
    RemoteValues active_;
    bool fetchedNotActive_ = false; // fetched_ holds values not activated yet
    std::vector<int64_t> requests_; // local s of the server requests within the throttle window
    RemoteFetchInfo info_;
    int pendingFetches_ = 0;
    SqlStatement set_;
    SqlStatement get_;
};

} // namespace qz
