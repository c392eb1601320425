#include "platform/services/AnalyticsService.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <sqlite3.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/AnswerQueue.h"
#include "platform/services/CrashReporter.h"
#include "platform/storage/Json.h"
#include "platform/storage/ReadFile.h"

namespace qz {
namespace {

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, params TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS analytics_settings (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

constexpr const char* kSessionTimeoutKey = "session_timeout_seconds";
constexpr const char* kSessionNumberKey = "session_number";
// Local wall-clock s when the app last went to the background; absent while it is in front.
constexpr const char* kBackgroundSinceKey = "background_since";

constexpr size_t kMaxSettingsBytes = 64 * 1024;

constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
    "UnavailableUpdating", "UnavailableOther",
};

constexpr const char* kReservedPrefixes[] = {"firebase_", "google_", "ga_"};

// How much of a refused name a log line quotes.
constexpr size_t kQuotedNameLength = 60;

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string quoteName(std::string_view name) {
    std::string text(name.substr(0, kQuotedNameLength));
    if (name.size() > kQuotedNameLength) text += "...";
    return DumpJson(ordered_json(text));
}

// Cuts `text` after `maxChars` UTF-8 characters, never inside one; true when something was cut.
bool trimToChars(std::string& text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool startsChar = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (!startsChar) continue;
        if (chars == maxChars) {
            text.resize(i);
            return true;
        }
        ++chars;
    }
    return false;
}

const char* kindName(const AnalyticsValue& value) {
    switch (value.index()) {
    case 0:
        return "text";
    case 1:
        return "int";
    default:
        return "double";
    }
}

ordered_json encodeParams(const std::vector<AnalyticsParam>& params) {
    ordered_json list = ordered_json::array();
    for (const AnalyticsParam& p : params) {
        ordered_json entry;
        entry["name"] = p.name;
        entry["type"] = kindName(p.value);
        std::visit([&entry](const auto& v) { entry["value"] = v; }, p.value);
        list.push_back(std::move(entry));
    }
    return list;
}

// Reads back what encodeParams wrote; false when the text is not of that shape.
bool decodeParams(std::string_view text, std::vector<AnalyticsParam>& out) {
    std::optional<ordered_json> list = ParseJson(text, nullptr);
    if (!list || !list->is_array()) return false;
    for (const ordered_json& entry : *list) {
        std::string name;
        std::string type;
        if (!entry.is_object() || !entry.contains("name") || !entry.contains("type") ||
            !entry.contains("value"))
            return false;
        if (!ReadField(entry, "name", name, nullptr) || !ReadField(entry, "type", type, nullptr))
            return false;
        AnalyticsParam param{name, {}};
        if (type == "text") {
            std::string v;
            if (!entry["value"].is_string() || !ReadField(entry, "value", v, nullptr)) return false;
            param.value = std::move(v);
        } else if (type == "int") {
            int64_t v = 0;
            if (!entry["value"].is_number_integer() || !ReadField(entry, "value", v, nullptr)) return false;
            param.value = v;
        } else if (type == "double") {
            double v = 0;
            if (!entry["value"].is_number() || !ReadField(entry, "value", v, nullptr)) return false;
            param.value = v;
        } else {
            return false;
        }
        out.push_back(std::move(param));
    }
    return true;
}

std::string formatValue(const AnalyticsValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return DumpJson(ordered_json(*text));
    if (const int64_t* integer = std::get_if<int64_t>(&value)) return std::to_string(*integer);
    // A double always shows it is one, so 2.0 does not read as the integer 2.
    std::string text = fmt::format("{}", std::get<double>(value));
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

} // namespace

const char* DependencyStatusName(DependencyStatus status) {
    size_t i = size_t(status);
    return i < std::size(kStatusNames) ? kStatusNames[i] : "UnavailableOther";
}

std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kStatusNames); ++i)
        if (name == kStatusNames[i]) return DependencyStatus(i);
    return std::nullopt;
}

AnalyticsSettings AnalyticsSettingsFromJson(const ordered_json& obj, AnalyticsSettings base,
                                            std::vector<std::string>& problems) {
    if (!obj.is_object()) {
        problems.push_back("analytics settings must be a JSON object");
        return base;
    }
    std::string problem;
    std::string status = DependencyStatusName(base.dependencyStatus);
    if (!ReadField(obj, "dependencyStatus", status, &problem))
        problems.push_back(problem);
    else if (std::optional<DependencyStatus> s = DependencyStatusFromName(status))
        base.dependencyStatus = *s;
    else
        problems.push_back(
            fmt::format("\"dependencyStatus\" {} is not a status of the check", DumpJson(status)));
    if (!ReadField(obj, "checkFailsToStart", base.checkFailsToStart, &problem)) problems.push_back(problem);
    double seconds = base.checkSeconds;
    if (!ReadField(obj, "checkSeconds", seconds, &problem))
        problems.push_back(problem);
    else if (!std::isfinite(seconds) || seconds < 0 || seconds > 600)
        problems.push_back(fmt::format("\"checkSeconds\" must be 0 to 600 seconds, not {}", seconds));
    else
        base.checkSeconds = seconds;
    if (!ReadField(obj, "remoteConfigFile", base.remoteConfigFile, &problem)) problems.push_back(problem);
    return base;
}

AnalyticsSettings LoadAnalyticsSettings(const std::string& path) {
    std::string text, why;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    if (!ReadRegularFile(path, kMaxSettingsBytes, text, &why)) {
        Log::Warning("Analytics: cannot read the settings \"{}\" ({}); using the defaults", path, why);
        return {};
    }
    std::optional<ordered_json> json = ParseJson(text, &why);
    if (!json) {
        Log::Warning("Analytics: the settings \"{}\" are not JSON ({}); using the defaults", path, why);
        return {};
    }
    std::vector<std::string> problems;
    AnalyticsSettings settings = AnalyticsSettingsFromJson(*json, {}, problems);
    for (const std::string& p : problems)
        Log::Warning("Analytics: \"{}\": {}; kept the default", path, p);
    return settings;
}

bool AnalyticsService::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || !isAsciiLetter(name[0])) return false;
    for (char c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') return false;
    for (const char* prefix : kReservedPrefixes)
        if (name.starts_with(prefix)) return false;
    return true;
}

std::unique_ptr<AnalyticsService> AnalyticsService::Open(sqlite3* db, std::string* error,
                                                         size_t maxKeptEvents) {
    auto refuse = [error](std::string text) {
        Log::Error(text);
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (!db) return refuse("Analytics: no database to keep events in");
    char* message = nullptr;
    if (sqlite3_exec(db, kSchemaSql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return refuse("Analytics: cannot make the event tables: " + why);
    }
    std::unique_ptr<AnalyticsService> service(new AnalyticsService(db));
    std::string why;
    if (!service->Prepare(&why)) return refuse("Analytics: cannot use the event tables: " + why);

    SqlStatement prune;
    if (prune.Prepare(
            db, "DELETE FROM analytics_events WHERE seq <= (SELECT MAX(seq) FROM analytics_events) - ?1",
            &why)) {
        prune.Bind(1, static_cast<int64_t>(maxKeptEvents));
        prune.Step();
    }
    if (prune.Failed() || !prune.Valid())
        Log::Warning("Analytics: cannot drop old events: {}", prune.Valid() ? prune.ErrorMessage() : why);
    return service;
}

bool AnalyticsService::Prepare(std::string* error) {
    return insertEvent_.Prepare(db_, "INSERT INTO analytics_events (name, params) VALUES (?1, ?2)", error) &&
           selectEvents_.Prepare(db_, "SELECT seq, name, params FROM analytics_events ORDER BY seq", error) &&
           setSetting_.Prepare(db_,
                               "INSERT INTO analytics_settings (name, value) VALUES (?1, ?2) "
                               "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                               error) &&
           getSetting_.Prepare(db_, "SELECT value FROM analytics_settings WHERE name = ?1", error);
}

bool AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParam> params) {
    if (!IsValidName(name)) {
        Log::Warning(
            "Analytics: event name {} is not allowed (1 to {} letters, digits or underscores starting with a "
            "letter, no firebase_/google_/ga_ prefix); event refused",
            quoteName(name), kMaxNameLength);
        return false;
    }

    std::vector<AnalyticsParam> kept;
    size_t overLimit = 0;
    for (AnalyticsParam& p : params) {
        if (!IsValidName(p.name)) {
            Log::Warning("Analytics: event \"{}\": parameter name {} is not allowed; parameter dropped", name,
                         quoteName(p.name));
            continue;
        }
        if (const double* d = std::get_if<double>(&p.value); d && !std::isfinite(*d)) {
            Log::Warning(
                "Analytics: event \"{}\": parameter \"{}\" is not a finite number; parameter dropped", name,
                p.name);
            continue;
        }
        if (kept.size() == kMaxParams) {
            ++overLimit;
            continue;
        }
        if (std::string* text = std::get_if<std::string>(&p.value);
            text && trimToChars(*text, kMaxTextLength))
            Log::Warning("Analytics: event \"{}\": parameter \"{}\" is longer than {} characters; cut", name,
                         p.name, kMaxTextLength);
        kept.push_back(std::move(p));
    }
    if (overLimit > 0)
        Log::Warning("Analytics: event \"{}\" has more than {} parameters; the last {} dropped", name,
                     kMaxParams, overLimit);

    insertEvent_.Bind(1, name);
    insertEvent_.Bind(2, std::string_view(DumpJson(encodeParams(kept))));
    insertEvent_.Step();
    bool ok = !insertEvent_.Failed();
    if (!ok) Log::Error("Analytics: cannot store the event \"{}\": {}", name, insertEvent_.ErrorMessage());
    insertEvent_.Reset();
    return ok;
}

std::optional<int64_t> AnalyticsService::Setting(std::string_view name) const {
    std::optional<int64_t> value;
    getSetting_.Bind(1, name);
    if (getSetting_.Step() && getSetting_.ColumnType(0) == SQLITE_INTEGER) value = getSetting_.ColumnInt(0);
    if (getSetting_.Failed())
        Log::Error("Analytics: cannot read \"{}\": {}", name, getSetting_.ErrorMessage());
    getSetting_.Reset();
    return value;
}

void AnalyticsService::StoreSetting(std::string_view name, int64_t value, std::string_view what) {
    setSetting_.Bind(1, name);
    setSetting_.Bind(2, value);
    setSetting_.Step();
    if (setSetting_.Failed())
        Log::Error("Analytics: cannot store the {}: {}", what, setSetting_.ErrorMessage());
    setSetting_.Reset();
}

void AnalyticsService::SetSessionTimeout(int64_t seconds) {
    if (seconds <= 0) {
        Log::Warning("Analytics: session time-out of {} s refused; it stays {} s", seconds, SessionTimeout());
        return;
    }
    StoreSetting(kSessionTimeoutKey, seconds, "session time-out");
}

int64_t AnalyticsService::SessionTimeout() const {
    std::optional<int64_t> seconds = Setting(kSessionTimeoutKey);
    return seconds && *seconds > 0 ? *seconds : kDefaultSessionTimeoutSeconds;
}

// --- Start-up

void AnalyticsService::CheckDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (settings_.checkFailsToStart) throw std::runtime_error("the dependency check could not be started");
    if (!answers_) {
        Log::Warning("Analytics: the dependency check has no main loop to answer on");
        return;
    }
    // The status is the one in force when the check answers. The device answers from what it
    // has, at the next frame unless the settings give it a delay, so the gate is open before the
    // first reports of the start-up.
    answers_->Later(
        settings_.checkSeconds,
        [this, done = std::move(done)] {
            if (done) done(settings_.dependencyStatus);
        },
        1);
}

void AnalyticsService::InitializeApp() {
    if (appInitialized_) return;
    appInitialized_ = true;
    if (crashes_) crashes_->SendPending(*this);
}

// --- Sessions

void AnalyticsService::StartSession() {
    sessionNumber_ = std::max<int64_t>(Setting(kSessionNumberKey).value_or(0), 0) + 1;
    StoreSetting(kSessionNumberKey, sessionNumber_, "session number");
    Log::Info("Analytics: session {} started", sessionNumber_);
}

void AnalyticsService::BeginRun() {
    std::optional<int64_t> since = Setting(kBackgroundSinceKey);
    int64_t now = WallClock::LocalSeconds();
    std::optional<int64_t> number = Setting(kSessionNumberKey);
    // A run that ended without going to the background gives no time to measure from: a new
    // session, as after a clock that went back past the time the app went away.
    if (!number || *number <= 0 || !since || now < *since || now - *since >= SessionTimeout())
        StartSession();
    else
        sessionNumber_ = *number;
    StoreSetting(kBackgroundSinceKey, -1, "background time");
}

void AnalyticsService::OnAppPause(bool paused) {
    int64_t now = WallClock::LocalSeconds();
    if (paused) {
        StoreSetting(kBackgroundSinceKey, now, "background time");
        return;
    }
    std::optional<int64_t> since = Setting(kBackgroundSinceKey);
    StoreSetting(kBackgroundSinceKey, -1, "background time");
    if (since && *since >= 0 && (now < *since || now - *since >= SessionTimeout())) StartSession();
}

std::vector<StoredEvent> AnalyticsService::Events() const {
    std::vector<StoredEvent> events;
    while (selectEvents_.Step()) {
        StoredEvent event;
        event.sequence = selectEvents_.ColumnInt(0);
        event.name = selectEvents_.ColumnText(1);
        if (!decodeParams(selectEvents_.ColumnText(2), event.params)) {
            Log::Warning("Analytics: stored event #{} has unreadable parameters; skipped", event.sequence);
            continue;
        }
        events.push_back(std::move(event));
    }
    if (selectEvents_.Failed())
        Log::Error("Analytics: cannot read the events: {}", selectEvents_.ErrorMessage());
    selectEvents_.Reset();
    return events;
}

std::string AnalyticsService::FormatEvents() const {
    std::string text;
    for (const StoredEvent& event : Events()) {
        text += event.name;
        for (const AnalyticsParam& p : event.params)
            text += " " + p.name + "=" + formatValue(p.value);
        text += "\n";
    }
    return text;
}

} // namespace qz
