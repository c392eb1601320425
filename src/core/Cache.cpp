#include "core/Cache.h"

std::map<float, std::unique_ptr<qz::WaitSeconds>>& Cache::Map() {
    static std::map<float, std::unique_ptr<qz::WaitSeconds>> map; // lives for the whole run
    return map;
}

const qz::WaitSeconds& Cache::GetWFS(float key) {
    auto& map = Map();
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(key, std::make_unique<qz::WaitSeconds>(key)).first;
    return *it->second;
}
