/*
 * Builds the full list of default kinds first, then overwrites single entries from the JSON file
 * by index. The result therefore has kCount kinds on every path, and the order of entries in the
 * file does not matter.
 */
#include "scenes/ToppingCatalog.h"

#include <fstream>
#include <sstream>

#include "platform/runtime/Log.h"
#include "platform/storage/Json.h"

std::vector<ToppingCatalog::Kind> ToppingCatalog::Load(const std::string& path) {
    std::vector<Kind> kinds;
    for (int i = 0; i < kCount; ++i)
        kinds.push_back({"topping " + std::to_string(i), kDefaultRadius});

    std::ifstream file(path);
    if (!file) {
        qz::Log::Warning("toppings: cannot read {}; every topping is a {} pearl", path, kDefaultRadius);
        return kinds;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    std::optional<qz::ordered_json> json = qz::ParseJson(text.str(), &error);
    // The object test must come first, because indexing any other JSON value by key throws. A
    // missing "toppings" key yields null, which fails the array test.
    if (!json || !json->is_object() || !(*json)["toppings"].is_array()) {
        qz::Log::Warning("toppings: {} is not a topping list ({}); every topping is a {} pearl", path, error,
                         kDefaultRadius);
        return kinds;
    }
    int taken = 0;
    for (const qz::ordered_json& entry : (*json)["toppings"]) {
        const bool shaped = entry.is_object() && entry.contains("index") &&
                            entry["index"].is_number_integer() && entry.contains("radius") &&
                            entry["radius"].is_number();
        if (!shaped) {
            qz::Log::Warning("toppings: skipping an entry of {} without an index and a radius", path);
            continue;
        }
        const int index = entry["index"].get<int>();
        const float radius = entry["radius"].get<float>();
        // Both radius limits are exclusive, and index 46 is already out of range.
        if (index < 0 || index >= kCount || !(radius > 0.02f && radius < 1.0f)) {
            qz::Log::Warning("toppings: skipping topping {} with radius {} from {}", index, radius, path);
            continue;
        }
        // A repeated index overwrites the earlier radius. Without a name in the entry, index 3
        // stays "topping 3".
        kinds[size_t(index)].radius = radius;
        if (entry.contains("name") && entry["name"].is_string()) kinds[size_t(index)].name = entry["name"];
        taken++;
    }
    if (taken < kCount)
        qz::Log::Warning("toppings: {} has {} of {} toppings; the rest are pearls", path, taken, kCount);
    return kinds;
}
