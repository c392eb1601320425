// The operator's ad_units.json: any text. A bad value keeps its default with a problem line; the
// settings that come out are always of the network's form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/AdUnitSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<qz::ordered_json> json =
        qz::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
    if (!json) return 0;
    std::vector<std::string> problems;
    qz::AdUnitSettings settings = qz::AdUnitSettingsFromJson(*json, {}, problems);
    // A unit is either the placeholder form or what the file gave in that form: 16 hex digits.
    for (const std::string* unit : {&settings.android.interstitial, &settings.android.rewarded,
                                    &settings.android.banner, &settings.android.mrec})
        if (unit->size() != 16) std::abort();
    if (!settings.sdkKey.empty() && settings.sdkKey.size() != 86) std::abort();
    return 0;
}
