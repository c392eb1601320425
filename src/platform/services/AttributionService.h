#pragma once
// The attribution service, as the game sees it: the device's attribution id and ad-revenue
// reports.

#include <string>
#include <utility>
#include <vector>

namespace qz {

// Which kind of mediation served the revenue.
enum class AdRevenueSource { MediationNetwork, SecondaryNetwork };

struct AdRevenueReport {
    std::string network; // "af_ad_revenue", "admob"
    AdRevenueSource source = AdRevenueSource::MediationNetwork;
    double revenue = 0; // in `currency`
    std::string currency = "USD";
    std::vector<std::pair<std::string, std::string>> parameters; // in the order given
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // The id the service knows this device by; the same for every run on this device.
    virtual std::string DeviceId() = 0;
    virtual void LogAdRevenue(const AdRevenueReport& report) = 0;
};

} // namespace qz
