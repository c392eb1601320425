#pragma once
// The local stand-in of the attribution service: the device id is a random id made on the first
// run and kept in the store; revenue reports are kept in memory (the last kMaxKept) and logged.

#include <string>
#include <vector>

#include "platform/services/AttributionService.h"
#include "platform/storage/KeyValueStore.h"

namespace qz {

class LocalAttribution : public AttributionService {
public:
    static constexpr size_t kMaxKept = 1000;
    static constexpr const char* kDeviceIdKey = "attribution_device_id";

    // `store` must outlive it.
    explicit LocalAttribution(KeyValueStore& store) : store_(store) {}

    std::string DeviceId() override;
    void LogAdRevenue(const AdRevenueReport& report) override;

    const std::vector<AdRevenueReport>& Reports() const { return reports_; }

private:
    KeyValueStore& store_;
    std::vector<AdRevenueReport> reports_;
};

} // namespace qz
