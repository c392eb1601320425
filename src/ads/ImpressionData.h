#pragma once
// One paid ad impression, handed to the revenue event.

#include <string>

struct ImpressionData {
    std::string CountryCode;      // country of the mediation SDK's configuration
    std::string NetworkName;      // the network that served the ad
    std::string AdUnitIdentifier; // the ad unit of the event
    std::string Placement;
    double Revenue = 0;   // US dollars
    std::string AdFormat; // "interstitial", "video_reward" or "mrec"
};
