/*
 * Gives out a device id, from memory, then from the database, then newly made, and keeps a bounded
 * list of ad revenue reports.
 */
#include "platform/services/LocalAttribution.h"

#include <sqlite3.h>

#include "platform/runtime/Guid.h"
#include "platform/runtime/Log.h"
#include "platform/storage/SqlStatement.h"

namespace qz {

std::string LocalAttribution::DeviceId() {
    if (!deviceId_.empty()) return deviceId_;
    std::string why;
    char* message = nullptr;
    if (db_ && sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS attribution_device (id TEXT NOT NULL)", nullptr,
                            nullptr, &message) == SQLITE_OK) {
        SqlStatement read;
        if (read.Prepare(db_, "SELECT id FROM attribution_device LIMIT 1", &why) && read.Step())
            deviceId_ = read.ColumnText(0);
    } else if (db_) {
        why = message ? message : sqlite3_errmsg(db_);
    }
    // `why` has its own copy of the message by now; freeing null does nothing.
    sqlite3_free(message);
    if (!deviceId_.empty()) return deviceId_;
    // Reached with no database, no stored row or a failed read. The id is set before the insert,
    // so later calls return the same one even if it cannot be stored.
    deviceId_ = NewGuid();
    SqlStatement write;
    if (db_ && write.Prepare(db_, "INSERT INTO attribution_device (id) VALUES (?1)", &why)) {
        write.Bind(1, std::string_view(deviceId_));
        write.Step();
        if (write.Failed())
            why = write.ErrorMessage();
        else
            return deviceId_;
    }
    Log::Warning("attribution: cannot keep the device id ({}); a new one is made next run", why);
    return deviceId_;
}

void LocalAttribution::LogAdRevenue(const AdRevenueReport& report) {
    // At 1000 reports the oldest 100 go at once, leaving 901 after the push, so the vector is not
    // shifted for each new report.
    if (reports_.size() >= kMaxKept) reports_.erase(reports_.begin(), reports_.begin() + kMaxKept / 10);
    reports_.push_back(report);
    Log::Info("attribution: ad revenue {} {} from {}", report.revenue, report.currency, report.network);
}

} // namespace qz
