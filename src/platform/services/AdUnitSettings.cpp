/*
 * Lays the values of a JSON file over a set of defaults, one field at a time. LoadAdUnitSettings
 * goes from path to text to JSON and returns plain defaults if a step fails;
 * AdUnitSettingsFromJson then walks the sections, and readText checks each value before storing
 * it. A bad value does not stop the read: it adds a line to the shared problems list, which the
 * loader logs at the end.
 */
#include "platform/services/AdUnitSettings.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/runtime/Log.h"
#include "platform/storage/ReadFile.h"

namespace qz {
namespace {

constexpr size_t kSdkKeyLength = 86;
constexpr size_t kAdUnitLength = 16;

bool isSdkKey(const std::string& s) {
    return s.size() == kSdkKeyLength && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
           });
}

// Uppercase hexadecimal is refused: a unit ending in "ab" can pass, one ending in "AB" cannot.
bool isAdUnit(const std::string& s) {
    return s.size() == kAdUnitLength && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The prefix takes 11 characters and the first number 16, which puts the slash at index 27; the 10
// digits after it fill indexes 28 to 37.
bool isSecondaryUnit(const std::string& s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (s.size() != 38 || s.compare(0, prefix.size(), prefix) != 0 || s[27] != '/') return false;
    for (size_t i = prefix.size(); i < s.size(); ++i)
        if (i != 27 && (s[i] < '0' || s[i] > '9')) return false;
    return true;
}

// `where` and `form` only shape the message. A bad Android banner, for example, is reported as:
// android: "banner" must be 16 lowercase hexadecimal digits.
void readText(const ordered_json& obj, const char* key, std::string& out, bool emptyAllowed,
              bool (*valid)(const std::string&), const char* form, const std::string& where,
              std::vector<std::string>& problems) {
    if (!obj.contains(key)) return;
    // Works on a copy, so `out` changes only after both the read and the form check have passed.
    std::string value = out;
    std::string problem;
    if (!ReadField(obj, key, value, &problem)) {
        problems.push_back(where + problem);
        return;
    }
    // An empty string skips the form check only where it is allowed, and then it replaces the
    // value held before.
    if (!(value.empty() && emptyAllowed) && !valid(value)) {
        problems.push_back(fmt::format("{}\"{}\" must be {}", where, key, form));
        return;
    }
    out = value;
}

void readUnits(const ordered_json& obj, const char* key, AdUnits& units, bool emptyAllowed,
               std::vector<std::string>& problems) {
    if (!obj.contains(key)) return;
    // The key must be known to exist by now, since `obj` is const and the lookup cannot add it.
    const ordered_json& section = obj[key];
    std::string where = std::string(key) + ": ";
    if (!section.is_object()) {
        problems.push_back(where + "must be a JSON object");
        return;
    }
    const char* form = "16 lowercase hexadecimal digits";
    readText(section, "interstitial", units.interstitial, emptyAllowed, isAdUnit, form, where, problems);
    readText(section, "rewarded", units.rewarded, emptyAllowed, isAdUnit, form, where, problems);
    readText(section, "banner", units.banner, emptyAllowed, isAdUnit, form, where, problems);
    readText(section, "mrec", units.mrec, emptyAllowed, isAdUnit, form, where, problems);
}

} // namespace

AdUnitSettings AdUnitSettingsFromJson(const ordered_json& obj, AdUnitSettings base,
                                      std::vector<std::string>& problems) {
    if (!obj.is_object()) {
        problems.push_back("ad unit settings must be a JSON object");
        // Valid JSON can still be an array or a number; that gives one problem line and leaves
        // `base` whole.
        return base;
    }
    readText(obj, "sdkKey", base.sdkKey, false, isSdkKey, "86 letters, digits or hyphens", "", problems);
    readUnits(obj, "android", base.android, false, problems);
    // Empty units are accepted here because they are also the iOS default; the same empty string
    // under "android" is a problem.
    readUnits(obj, "ios", base.ios, true, problems);
    if (obj.contains("secondary")) {
        const ordered_json& section = obj["secondary"];
        if (!section.is_object()) {
            // A section of the wrong type costs only that section; values already read from the
            // others stay.
            problems.push_back("secondary: must be a JSON object");
        } else {
            const char* form = "\"ca-app-pub-\", 16 digits, \"/\" and 10 digits";
            readText(section, "banner", base.secondary.banner, false, isSecondaryUnit, form,
                     "secondary: ", problems);
            readText(section, "interstitial", base.secondary.interstitial, false, isSecondaryUnit, form,
                     "secondary: ", problems);
            readText(section, "app_open", base.secondary.app_open, false, isSecondaryUnit, form,
                     "secondary: ", problems);
        }
    }
    return base;
}

AdUnitSettings LoadAdUnitSettings(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw. If the check itself fails it returns false, so that case
    // also ends in the defaults with an info line.
    if (!std::filesystem::exists(path, ec)) {
        Log::Info("ad units: no settings file \"{}\"; using the local placeholders", path);
        return {};
    }
    std::string text, error;
    if (!ReadRegularFile(path, AdUnitSettings::kMaxFileBytes, text, &error)) {
        Log::Warning("ad units: cannot read \"{}\" ({}); using the local placeholders", path, error);
        return {};
    }
    std::optional<ordered_json> json = ParseJson(text, &error);
    if (!json) {
        Log::Warning("ad units: \"{}\" is not JSON ({}); using the local placeholders", path, error);
        return {};
    }
    std::vector<std::string> problems;
    // The base is a fresh AdUnitSettings, which is why the warning below can say that the default
    // was kept.
    AdUnitSettings settings = AdUnitSettingsFromJson(*json, {}, problems);
    for (const std::string& p : problems)
        Log::Warning("ad units: \"{}\": {}; kept the default", path, p);
    return settings;
}

} // namespace qz
