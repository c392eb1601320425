/*
 * Sends one paid impression to up to two places, first as an analytics event and then as an
 * attribution report. Each send depends on its service being in the current set, so either can
 * happen without the other. Both start from the same single-precision amount: 2500 micro-units
 * become 0.0025f.
 */
#include "ads/SecondaryRevenue.h"

#include "platform/runtime/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/Services.h"

void SecondaryRevenue::Report(const qz::SecondaryAdValue& value, Names analytics, Names attribution) {
    // Computed once for both sends. The event widens it to a double, about 0.00249999994 for 2500
    // micro-units, while the report formats the float itself and gives the text "0.0025".
    float revenue = Value(value);
    if (qz::Services::Current().analytics)
        qz::Services::Analytics().LogEvent("ad_impression",
                                           {{"ad_platform", std::string(analytics.ad_platform)},
                                            {"ad_source", std::string(analytics.ad_source)},
                                            {"ad_unit_name", std::string(analytics.ad_unit_name)},
                                            {"ad_format", std::string(analytics.ad_format)},
                                            {"currency", std::string("USD")},
                                            {"value", double(revenue)}});
    if (!qz::Services::Current().attribution) return;
    qz::AdRevenueReport report;
    report.network = "admob";
    report.source = qz::AdRevenueSource::SecondaryNetwork;
    report.revenue = revenue;
    report.currency = "USD";
    report.parameters = {{"ad_platform", attribution.ad_platform},
                         {"ad_source", attribution.ad_source},
                         {"ad_unit_name", attribution.ad_unit_name},
                         {"ad_format", attribution.ad_format},
                         {"currency", "USD"},
                         {"value", fmt::format("{}", revenue)}};
    qz::Services::Attribution().LogAdRevenue(report);
}
