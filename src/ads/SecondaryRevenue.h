#pragma once
// The revenue report of a paid impression of the secondary network (banner, app-open ad): the
// value is the paid amount in micro-units divided by one million in single precision, sent as the
// analytics event "ad_impression" straight to the analytics service (without the gate) and as an
// ad-revenue report to the attribution service.

#include "platform/services/SecondaryAdSdk.h"

class SecondaryRevenue {
public:
    // The four texts that name the impression, in the order they are sent.
    struct Names {
        const char* ad_platform;
        const char* ad_source;
        const char* ad_unit_name;
        const char* ad_format;
    };

    // `analytics` names the event's parameters, `attribution` the report's.
    static void Report(const qz::SecondaryAdValue& value, Names analytics, Names attribution);
    static float Value(const qz::SecondaryAdValue& value) { return float(value.valueMicros) / 1000000.0f; }
};
