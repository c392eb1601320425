#include "platform/services/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <sqlite3.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/AnswerQueue.h"
#include "platform/storage/Json.h"
#include "platform/storage/ReadFile.h"

namespace qz {
namespace {

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS remote_config (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Rows of the table.
constexpr const char* kActive = "active";   // JSON object of the active values
constexpr const char* kFetched = "fetched"; // JSON object of the last fetched values
constexpr const char* kState = "state";     // JSON object: fetch information and recent requests

// Lines of problems a server file may add to the log; the rest is counted.
constexpr size_t kMaxProblemLines = 10;

bool isKeyStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isKeyChar(char c) {
    return isKeyStart(c) || (c >= '0' && c <= '9');
}

bool isValidKey(std::string_view key) {
    if (key.empty() || key.size() > kRemoteMaxKeyLength || !isKeyStart(key[0])) return false;
    return std::all_of(key.begin(), key.end(), isKeyChar);
}

std::string quoteKey(std::string_view text) {
    constexpr size_t kQuoted = 60;
    std::string cut(text.substr(0, kQuoted));
    if (text.size() > kQuoted) cut += "...";
    return DumpJson(ordered_json(cut));
}

ordered_json valuesToJson(const RemoteValues& values) {
    ordered_json obj = ordered_json::object();
    for (const auto& [key, value] : values)
        obj[key] = value;
    return obj;
}

const char* statusName(LastFetchStatus s) {
    switch (s) {
    case LastFetchStatus::Success:
        return "success";
    case LastFetchStatus::Pending:
        return "pending";
    default:
        return "failure";
    }
}
const char* reasonName(FetchFailureReason r) {
    switch (r) {
    case FetchFailureReason::Throttled:
        return "throttled";
    case FetchFailureReason::Error:
        return "error";
    default:
        return "none";
    }
}

} // namespace

// --- Reading outside text

std::optional<RemoteValues> ParseRemoteValues(std::string_view text, std::vector<std::string>& problems) {
    if (text.size() > kRemoteMaxFileBytes) {
        problems.push_back(fmt::format("larger than {} bytes", kRemoteMaxFileBytes));
        return std::nullopt;
    }
    std::string error;
    std::optional<ordered_json> json = ParseJson(text, &error);
    if (!json) {
        problems.push_back("not JSON: " + error);
        return std::nullopt;
    }
    if (!json->is_object()) {
        problems.push_back("not a JSON object of keys and values");
        return std::nullopt;
    }
    RemoteValues values;
    size_t skipped = 0;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const std::string& key = it.key();
        const ordered_json& v = it.value();
        if (values.size() == kRemoteMaxKeys) {
            ++skipped;
            continue;
        }
        if (!isValidKey(key)) {
            problems.push_back(fmt::format("key {} is not 1 to {} letters, digits or underscores; left out",
                                           quoteKey(key), kRemoteMaxKeyLength));
            continue;
        }
        std::string value;
        if (v.is_string())
            value = v.get<std::string>();
        else if (v.is_boolean())
            value = v.get<bool>() ? "true" : "false";
        else if (v.is_number())
            value = DumpJson(v);
        else {
            problems.push_back(fmt::format("\"{}\" must be text, a number or true/false; left out", key));
            continue;
        }
        if (value.size() > kRemoteMaxValueBytes) {
            problems.push_back(
                fmt::format("\"{}\" is longer than {} bytes; left out", key, kRemoteMaxValueBytes));
            continue;
        }
        values[key] = std::move(value);
    }
    if (skipped > 0)
        problems.push_back(fmt::format("more than {} keys; the last {} left out", kRemoteMaxKeys, skipped));
    return values;
}

std::optional<bool> ParseRemoteFlag(std::string_view text) {
    if (text.size() > 5) return std::nullopt;
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* t : {"1", "true", "t", "yes", "y", "on"})
        if (lower == t) return true;
    for (const char* f : {"0", "false", "f", "no", "n", "off", ""})
        if (lower == f) return false;
    return std::nullopt;
}

std::optional<int64_t> ParseRemoteInteger(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1); // from_chars takes only '-'
    if (digits.empty() || (digits[0] == '-' && text[0] == '+')) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// --- The service

RemoteConfig::RemoteConfig(sqlite3* db, AnswerQueue& answers, Reachable reachable, Latency latency)
    : db_(db), answers_(answers), reachable_(std::move(reachable)), latency_(latency) {}

std::unique_ptr<RemoteConfig> RemoteConfig::Open(sqlite3* db, AnswerQueue& answers, Reachable reachable,
                                                 std::string* error, Latency latency) {
    auto refuse = [error](std::string text) {
        Log::Error(text);
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (!db) return refuse("Remote config: no database to keep values in");
    char* message = nullptr;
    if (sqlite3_exec(db, kSchemaSql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return refuse("Remote config: cannot make its table: " + why);
    }
    std::unique_ptr<RemoteConfig> config(new RemoteConfig(db, answers, std::move(reachable), latency));
    std::string why;
    if (!config->Prepare(&why)) return refuse("Remote config: cannot use its table: " + why);
    config->Load();
    return config;
}

bool RemoteConfig::Prepare(std::string* error) {
    return set_.Prepare(db_,
                        "INSERT INTO remote_config (name, value) VALUES (?1, ?2) "
                        "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                        error) &&
           get_.Prepare(db_, "SELECT value FROM remote_config WHERE name = ?1", error);
}

void RemoteConfig::Load() {
    // What is kept in the database is read as carefully as a server file: the database is a file
    // on the device too.
    auto read = [this](const char* name) {
        std::string text;
        get_.Bind(1, std::string_view(name));
        if (get_.Step() && get_.ColumnType(0) == SQLITE_TEXT) text = get_.ColumnText(0);
        if (get_.Failed()) Log::Error("Remote config: cannot read \"{}\": {}", name, get_.ErrorMessage());
        get_.Reset();
        return text;
    };
    auto readValues = [&](const char* name, RemoteValues& out) {
        std::string text = read(name);
        if (text.empty()) return;
        std::vector<std::string> problems;
        std::optional<RemoteValues> values = ParseRemoteValues(text, problems);
        for (const std::string& p : problems)
            Log::Warning("Remote config: kept {} values: {}", name, p);
        if (values) out = std::move(*values);
    };
    readValues(kActive, active_);
    readValues(kFetched, fetched_);

    std::string state = read(kState);
    if (state.empty()) return;
    std::optional<ordered_json> json = ParseJson(state, nullptr);
    if (!json || !json->is_object()) {
        Log::Warning("Remote config: the kept fetch information cannot be read; starting afresh");
        return;
    }
    std::string status, reason;
    bool ok = ReadField(*json, "status", status, nullptr) && ReadField(*json, "reason", reason, nullptr) &&
              ReadField(*json, "throttled_until", info_.throttledEndTime, nullptr) &&
              ReadField(*json, "fetch_time", info_.fetchTime, nullptr) &&
              ReadField(*json, "fetched_not_active", fetchedNotActive_, nullptr);
    info_.lastFetchStatus = status == "success" ? LastFetchStatus::Success : LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason == "throttled" ? FetchFailureReason::Throttled
                                   : reason == "error"   ? FetchFailureReason::Error
                                                         : FetchFailureReason::None;
    if (json->contains("requests") && (*json)["requests"].is_array())
        for (const ordered_json& t : (*json)["requests"])
            if (t.is_number_integer() && requests_.size() < size_t(kMaxFetchesPerHour))
                requests_.push_back(t.get<int64_t>());
    if (!ok) Log::Warning("Remote config: part of the kept fetch information cannot be read");
}

void RemoteConfig::Save(const char* name, std::string_view value) {
    set_.Bind(1, std::string_view(name));
    set_.Bind(2, value);
    set_.Step();
    if (set_.Failed()) Log::Error("Remote config: cannot keep \"{}\": {}", name, set_.ErrorMessage());
    set_.Reset();
}

void RemoteConfig::SaveState() {
    ordered_json state;
    // A fetch in flight is not kept: after a restart it is simply not in flight any more.
    LastFetchStatus status =
        info_.lastFetchStatus == LastFetchStatus::Pending ? LastFetchStatus::Failure : info_.lastFetchStatus;
    state["status"] = statusName(status);
    state["reason"] = reasonName(info_.lastFetchFailureReason);
    state["throttled_until"] = info_.throttledEndTime;
    state["fetch_time"] = info_.fetchTime;
    state["fetched_not_active"] = fetchedNotActive_;
    state["requests"] = requests_;
    Save(kState, DumpJson(state));
}

void RemoteConfig::SetDefaultsAsync(RemoteValues defaults, std::function<void()> done) {
    defaults_ = std::move(defaults);
    if (done) answers_.Later(0, std::move(done));
}

void RemoteConfig::FetchAsync(int64_t maxCacheAgeSeconds, std::function<void()> done) {
    ++pendingFetches_;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    answers_.Later(latency_.fetchSeconds, [this, maxCacheAgeSeconds, done = std::move(done)] {
        CompleteFetch(maxCacheAgeSeconds);
        if (done) done();
    });
}

bool RemoteConfig::AskServer(RemoteValues& values, int64_t now) {
    if (reachable_ && !reachable_()) {
        Log::Warning("Remote config: no network; the fetch failed");
        return false;
    }
    // A request that leaves the device counts toward the throttle, whatever the server answers.
    requests_.push_back(now);
    values.clear();
    if (serverFile_.empty()) return true; // a server with no values
    std::string text, why;
    if (!ReadRegularFile(serverFile_, kRemoteMaxFileBytes, text, &why)) {
        Log::Warning("Remote config: cannot read the server file \"{}\": {}; the fetch failed", serverFile_,
                     why);
        return false;
    }
    std::vector<std::string> problems;
    std::optional<RemoteValues> parsed = ParseRemoteValues(text, problems);
    for (size_t i = 0; i < problems.size() && i < kMaxProblemLines; ++i)
        Log::Warning("Remote config: server file \"{}\": {}", serverFile_, problems[i]);
    if (problems.size() > kMaxProblemLines)
        Log::Warning("Remote config: server file \"{}\": {} more problems", serverFile_,
                     problems.size() - kMaxProblemLines);
    if (!parsed) {
        Log::Warning("Remote config: the server file \"{}\" holds no values; the fetch failed", serverFile_);
        return false;
    }
    values = std::move(*parsed);
    return true;
}

void RemoteConfig::CompleteFetch(int64_t maxCacheAgeSeconds) {
    --pendingFetches_;
    int64_t now = WallClock::LocalSeconds();
    // A young enough cache answers without asking the server, and without counting as a request.
    if (maxCacheAgeSeconds > 0 && info_.fetchTime > 0 && now >= info_.fetchTime &&
        now - info_.fetchTime < maxCacheAgeSeconds) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::None;
        SaveState();
        return;
    }
    // Requests older than the window (or "later" than now, after the clock went back) no longer count.
    std::erase_if(requests_, [now](int64_t t) { return t > now || now - t >= kThrottleWindowSeconds; });
    std::sort(requests_.begin(), requests_.end());
    if (requests_.size() >= size_t(kMaxFetchesPerHour)) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        info_.throttledEndTime = requests_.front() + kThrottleWindowSeconds;
    } else {
        RemoteValues values;
        if (AskServer(values, now)) {
            fetched_ = std::move(values);
            fetchedNotActive_ = true;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FetchFailureReason::None;
            info_.fetchTime = now;
            Save(kFetched, DumpJson(valuesToJson(fetched_)));
        } else {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
    }
    if (pendingFetches_ > 0) info_.lastFetchStatus = LastFetchStatus::Pending;
    SaveState();
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    answers_.Later(latency_.activateSeconds, [this, done = std::move(done)] {
        bool changed = fetchedNotActive_;
        if (changed) {
            active_ = fetched_;
            fetchedNotActive_ = false;
            Save(kActive, DumpJson(valuesToJson(active_)));
            SaveState();
        }
        if (done) done(changed);
    });
}

RemoteConfigValue RemoteConfig::GetValue(std::string_view key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, RemoteValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteValueSource::Default};
    return {};
}

} // namespace qz
