#pragma once
// Names of the remote-configuration values that tune the ads settings (AdsSDK).

class KeyData {
public:
    static constexpr const char* TIME_INTER_CAPPING = "TIME_INTER_CAPPING";    // integer -> timeAdsCapping
    static constexpr const char* ADS_RESUME = "ADS_RESUME";                    // flag -> AdsResume
    static constexpr const char* BANNER_ENABLE = "collapsible_banner_enabled"; // flag
    static constexpr const char* BANNER_FALLBACK_ENABLE = "collapsible_banner_fallback_enabled"; // flag
    static constexpr const char* BANNER_INTERVAL = "collapsible_banner_interval";                // integer, s
};
