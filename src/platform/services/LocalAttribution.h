#pragma once
// The local stand-in of the attribution service: the device id is a random id made on the first
// run and kept in the service's own table of the data folder's database (apart from the game's
// store); revenue reports are kept in memory (the last kMaxKept) and logged.

#include <string>
#include <vector>

#include "platform/services/AttributionService.h"

struct sqlite3;

namespace qz {

class LocalAttribution : public AttributionService {
public:
    static constexpr size_t kMaxKept = 1000;

    // `db` (may be null: the id then lasts one run) must outlive it.
    explicit LocalAttribution(sqlite3* db) : db_(db) {}

    std::string DeviceId() override;
    void LogAdRevenue(const AdRevenueReport& report) override;

    const std::vector<AdRevenueReport>& Reports() const { return reports_; }

private:
    sqlite3* db_ = nullptr;
    std::string deviceId_;
    std::vector<AdRevenueReport> reports_;
};

} // namespace qz
