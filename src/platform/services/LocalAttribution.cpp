#include "platform/services/LocalAttribution.h"

#include "platform/runtime/Guid.h"
#include "platform/runtime/Log.h"

namespace qz {

std::string LocalAttribution::DeviceId() {
    std::string id = store_.GetString(kDeviceIdKey, "");
    if (id.empty()) {
        id = NewGuid();
        if (!store_.SetString(kDeviceIdKey, id))
            Log::Warning("attribution: cannot keep the device id; a new one is made next run");
    }
    return id;
}

void LocalAttribution::LogAdRevenue(const AdRevenueReport& report) {
    if (reports_.size() >= kMaxKept) reports_.erase(reports_.begin(), reports_.begin() + kMaxKept / 10);
    reports_.push_back(report);
    Log::Info("attribution: ad revenue {} {} from {}", report.revenue, report.currency, report.network);
}

} // namespace qz
