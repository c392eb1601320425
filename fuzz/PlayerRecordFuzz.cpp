// The stored player record as the boot reads it: any text, parsed, loaded field by field, saved
// and loaded again. Loading must never crash, and a loaded record must survive its own save.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<qz::ordered_json> json = qz::ParseJson(text, nullptr);
    if (!json || !json->is_object()) return 0;
    std::vector<std::string> problems;
    const qz::ordered_json saved = ToJson(PlayerDataFromJson(*json, problems));

    std::optional<qz::ordered_json> again = qz::ParseJson(qz::DumpJson(saved), nullptr);
    if (!again) std::abort(); // the game could not read back what it saved
    std::vector<std::string> none;
    if (ToJson(PlayerDataFromJson(*again, none)) != saved || !none.empty()) std::abort();
    return 0;
}
