#pragma once
// How the local ad networks and the consent service behave in this run: per format whether a
// load fills, finds no fill or fills an ad that then fails to display; the load latency; whether
// the consent form is required. Read from a file in the data folder, changed by script steps
// ({"ads": {...}}, {"consent": ...}) and by the command line (--ads KEY=VALUE,...). With nothing
// set no ad ever fills, so a plain run shows no ad.

#include <string>
#include <vector>

#include "platform/storage/Json.h"

namespace qz {

enum class AdFill { NoFill, Fill, DisplayFail };

enum class ConsentNeed { NotRequired, Required };

struct LocalAdSettings {
    AdFill interstitial = AdFill::NoFill;
    AdFill rewarded = AdFill::NoFill;
    AdFill banner = AdFill::NoFill;
    AdFill app_open = AdFill::NoFill;
    float latency = 1.0f;     // s from a load request to its answer while online (0 to 60)
    float initSeconds = 0.5f; // s from a network's initialisation to its completion
    std::string countryCode = "US";
    ConsentNeed consent = ConsentNeed::NotRequired;

    // File name inside the data folder.
    static constexpr const char* kFileName = "local_ads.json";
    static constexpr size_t kMaxFileBytes = 1 << 16;
};

const char* AdFillName(AdFill fill); // "fill", "no-fill", "display-fail"

// Applies {"interstitial": "fill" | "no-fill" | "display-fail", "rewarded": ..., "banner": ...,
// "app_open": ..., "latency": seconds, "consent": "required" | "not-required"} to `settings`;
// absent keys keep what it had; an unknown key or a bad value keeps it too and adds a line to
// `problems`.
void ApplyLocalAdSettings(const ordered_json& obj, LocalAdSettings& settings,
                          std::vector<std::string>& problems);
// The same from "interstitial=fill,latency=2" (the command line's form).
void ApplyLocalAdSettings(const std::string& keyValues, LocalAdSettings& settings,
                          std::vector<std::string>& problems);
// Sets the consent need from "required" or "not-required"; false (and a line) for another text.
bool ApplyConsentSetting(const ordered_json& value, LocalAdSettings& settings,
                         std::vector<std::string>& problems);

// The settings in the file at `path` over the defaults: the defaults when there is no such file;
// a warning line for anything that cannot be read or is bad.
LocalAdSettings LoadLocalAdSettings(const std::string& path);

} // namespace qz
