#pragma once
// The ad networks' account values: the mediation SDK key and the ad units of each format of both
// networks. They come
// from the operator's account, so they are settings read from a file, never part of the code.
// The defaults are local placeholders of the network's form, enough for the local stand-in.

#include <string>
#include <vector>

#include "platform/storage/Json.h"

namespace qz {

struct AdUnits {
    std::string interstitial;
    std::string rewarded;
    std::string banner;
    std::string mrec;
};

// The secondary network's units: "ca-app-pub-" + 16 digits + "/" + 10 digits (38 characters).
struct SecondaryAdUnits {
    std::string banner = "ca-app-pub-0000000000000000/0000000001";
    std::string interstitial = "ca-app-pub-0000000000000000/0000000002";
    std::string app_open = "ca-app-pub-0000000000000000/0000000003";
};

struct AdUnitSettings {
    std::string sdkKey; // 86 letters, digits or hyphens; empty until the operator's file gives one
    AdUnits android{"0000000000000001", "0000000000000002", "0000000000000003", "0000000000000004"};
    AdUnits ios; // empty in this build
    SecondaryAdUnits secondary;

    // File name inside the data folder.
    static constexpr const char* kFileName = "ad_units.json";
    // A settings file is a few hundred bytes; anything past this is not one.
    static constexpr size_t kMaxFileBytes = 1 << 20;
};

// Reads {"sdkKey": "...", "android": {"interstitial": "...", ...}, "ios": {...},
// "secondary": {"banner": "...", "interstitial": "...", "app_open": "..."}}. Absent keys keep
// `base`'s values; a value not of the network's form (an ad unit is 16 lowercase hexadecimal
// digits, or empty for iOS) keeps it too and adds a line to `problems`.
AdUnitSettings AdUnitSettingsFromJson(const ordered_json& obj, AdUnitSettings base,
                                      std::vector<std::string>& problems);

// The settings in the file at `path`: the defaults when there is no such file; when it cannot be
// read or holds bad values, a warning line for each and the defaults for what is bad.
AdUnitSettings LoadAdUnitSettings(const std::string& path);

} // namespace qz
