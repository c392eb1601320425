/*
 * Fills a LocalAdSettings from a JSON file, a JSON object or a KEY=VALUE list. All three routes
 * end in applyOne, which checks one key and either stores its value or adds a line to `problems`,
 * so a bad entry does not stop the others. The text route first turns each value into JSON so that
 * the same checks serve it. Loading from a file starts from the defaults and logs the problems as
 * warnings.
 */
#include "platform/services/LocalAdSettings.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/runtime/Log.h"
#include "platform/storage/ReadFile.h"

namespace qz {
namespace {

// In seconds; the limit itself is allowed.
constexpr float kMaxLatency = 60;

// Compares with AdFillName, so the words read and the words printed cannot differ; a new AdFill
// value must be added to this list as well. `out` is untouched when nothing matches, which is how
// a bad value keeps the old setting.
bool parseFill(const std::string& text, AdFill& out) {
    for (AdFill f : {AdFill::NoFill, AdFill::Fill, AdFill::DisplayFail})
        if (text == AdFillName(f)) {
            out = f;
            return true;
        }
    return false;
}

// Null means the key is not an ad format, and applyOne then tries its other keys.
AdFill* fillOf(LocalAdSettings& s, const std::string& key) {
    if (key == "interstitial") return &s.interstitial;
    if (key == "rewarded") return &s.rewarded;
    if (key == "banner") return &s.banner;
    if (key == "app_open") return &s.app_open;
    return nullptr;
}

// One key with its value given as text (from the command line) or JSON.
void applyOne(const std::string& key, const ordered_json& value, LocalAdSettings& s,
              std::vector<std::string>& problems) {
    if (AdFill* fill = fillOf(s, key)) {
        // The type is tested first because get<std::string>() throws on a JSON value that is not a
        // string.
        if (!value.is_string() || !parseFill(value.get<std::string>(), *fill))
            problems.push_back(fmt::format("\"{}\" must be \"fill\", \"no-fill\" or \"display-fail\", not {}",
                                           key, DumpJson(value)));
        return;
    }
    if (key == "latency") {
        // Starts out of range, so a value that is not a number fails the same test as a negative
        // one. The finite test catches "nan", which strtod accepts from the command line.
        double seconds = -1;
        if (value.is_number()) seconds = value.get<double>();
        if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxLatency) {
            problems.push_back(
                fmt::format("\"latency\" must be 0 to {} seconds, not {}", kMaxLatency, DumpJson(value)));
            return;
        }
        s.latency = float(seconds);
        return;
    }
    if (key == "consent") {
        ApplyConsentSetting(value, s, problems);
        return;
    }
    problems.push_back(fmt::format("unknown ads setting \"{}\"", key));
}

} // namespace

const char* AdFillName(AdFill fill) {
    switch (fill) {
    case AdFill::Fill:
        return "fill";
    case AdFill::DisplayFail:
        return "display-fail";
    default:
        return "no-fill";
    }
}

void ApplyLocalAdSettings(const ordered_json& obj, LocalAdSettings& settings,
                          std::vector<std::string>& problems) {
    if (!obj.is_object()) {
        problems.push_back("ads settings must be a JSON object");
        return;
    }
    for (const auto& [key, value] : obj.items())
        applyOne(key, value, settings, problems);
}

void ApplyLocalAdSettings(const std::string& keyValues, LocalAdSettings& settings,
                          std::vector<std::string>& problems) {
    std::stringstream in(keyValues);
    std::string pair;
    // "rewarded=fill,,latency=2" gives two settings, as empty pieces are skipped. Spaces are not
    // trimmed, and a repeated key takes its last good value.
    while (std::getline(in, pair, ',')) {
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            problems.push_back(fmt::format("\"{}\" is not KEY=VALUE", pair));
            continue;
        }
        // Splits at the first '=', so any later one belongs to the value.
        std::string key = pair.substr(0, eq);
        std::string text = pair.substr(eq + 1);
        ordered_json value = text;
        if (key == "latency") {
            char* end = nullptr;
            double seconds = std::strtod(text.c_str(), &end);
            // Only text that strtod reads to its end becomes a number: "2" does, "2s" stays a
            // string and is refused by applyOne. Empty text needs its own test, since strtod would
            // leave `end` on the terminator and give 0.
            value = (!text.empty() && end && *end == '\0') ? ordered_json(seconds) : ordered_json(text);
        }
        applyOne(key, value, settings, problems);
    }
}

bool ApplyConsentSetting(const ordered_json& value, LocalAdSettings& settings,
                         std::vector<std::string>& problems) {
    // A JSON value of another type compares unequal to a string, so numbers and null reach the
    // error branch without a type check.
    if (value == "required")
        settings.consent = ConsentNeed::Required;
    else if (value == "not-required")
        settings.consent = ConsentNeed::NotRequired;
    else {
        problems.push_back(
            fmt::format("\"consent\" must be \"required\" or \"not-required\", not {}", DumpJson(value)));
        return false;
    }
    return true;
}

LocalAdSettings LoadLocalAdSettings(const std::string& path) {
    LocalAdSettings settings;
    std::error_code ec;
    // With the error code passed, a failed lookup also counts as no file and gives the defaults
    // without a warning.
    if (!std::filesystem::exists(path, ec)) return settings;
    std::string text, error;
    if (!ReadRegularFile(path, LocalAdSettings::kMaxFileBytes, text, &error)) {
        Log::Warning("local ads: cannot read \"{}\" ({}); no ad fills", path, error);
        return settings;
    }
    std::optional<ordered_json> json = ParseJson(text, &error);
    if (!json) {
        Log::Warning("local ads: \"{}\" is not JSON ({}); no ad fills", path, error);
        return settings;
    }
    std::vector<std::string> problems;
    ApplyLocalAdSettings(*json, settings, problems);
    for (const std::string& p : problems)
        Log::Warning("local ads: \"{}\": {}; kept the default", path, p);
    return settings;
}

} // namespace qz
