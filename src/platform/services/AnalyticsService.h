#pragma once
// The local stand-in of the analytics service. Events with ordered, typed parameters are kept in
// the table analytics_events of the game's database, under the limits the real service documents
// for names, parameter counts and text lengths: a call outside them is trimmed or refused with a
// warning line, never a crash.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/SqlStatement.h"

struct sqlite3;

namespace qz {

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

class AnalyticsService {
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

    sqlite3* db_ = nullptr;
    bool ready_ = false;
    SqlStatement insertEvent_;
    mutable SqlStatement selectEvents_;
    SqlStatement setSetting_;
    mutable SqlStatement getSetting_;
};

} // namespace qz
