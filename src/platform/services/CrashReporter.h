#pragma once
// The crash reporter of the analytics service. While it is installed, an uncaught exception or a
// fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes one crash record into the
// "crashes" folder of the data folder before the process ends as it would have. The next run sends
// each record once the service's app is up: it is stored as the service's crash event
// ("app_exception" with "fatal", "timestamp" and "reason") and logged, then removed.
//
// Records are read back as outside input: regular files of at most kMaxRecordBytes, named
// crash-*.json; one that cannot be read is logged and removed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

class AnalyticsService;

struct CrashRecord {
    std::string reason; // "SIGSEGV", or the exception's type and text
    int64_t time = 0;   // local wall-clock s when it happened
    bool fatal = true;  // uncaught exceptions count as fatal only when the game asks for it
};

// Reads one record's text; empty when it is not a record. Pure (a fuzz target's entry point).
std::optional<CrashRecord> ParseCrashRecord(std::string_view text);

class CrashReporter {
public:
    static constexpr const char* kFolderName = "crashes";
    static constexpr size_t kMaxRecordBytes = 4096;
    static constexpr size_t kMaxRecordsSent = 20; // per run; older ones beyond are dropped
    static constexpr const char* kEventName = "app_exception";

    // Installs the handlers for the process; records go under `dataDir`. While another reporter
    // is installed, this one only reads and sends records.
    explicit CrashReporter(const std::string& dataDir);
    // Puts back the handlers that were there before.
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Whether an uncaught exception is reported as fatal (false until the game switches it on);
    // a fatal signal always is.
    void SetReportUncaughtExceptionsAsFatal(bool fatal);
    bool ReportUncaughtExceptionsAsFatal() const;

    // Records left by earlier runs, oldest first (unreadable ones are logged and removed).
    std::vector<CrashRecord> Pending() const;
    // Sends every pending record to `analytics` and logs it, then removes it. Returns how many.
    int SendPending(AnalyticsService& analytics);

    const std::string& Folder() const { return folder_; }

private:
    struct Found {
        std::string path;
        CrashRecord record;
    };
    std::vector<Found> Scan() const;

    std::string folder_;
    bool installed_ = false;
};

} // namespace qz
