// The remote-configuration server's file: any text. What is taken keeps to the stated limits, and
// every value reads as a flag or an integer or neither, without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/RemoteConfig.h"

namespace {

bool IsKey(const std::string& key) {
    if (key.empty() || key.size() > qz::kRemoteMaxKeyLength) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    std::optional<qz::RemoteValues> values =
        qz::ParseRemoteValues(std::string_view(reinterpret_cast<const char*>(data), size), problems);
    if (!values) {
        if (problems.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (values->size() > qz::kRemoteMaxKeys) std::abort();
    for (const auto& [key, text] : *values) {
        if (!IsKey(key) || text.size() > qz::kRemoteMaxValueBytes) std::abort();
        (void)qz::ParseRemoteFlag(text);
        // A number that reads back writes back to the same number.
        if (std::optional<int64_t> n = qz::ParseRemoteInteger(text))
            if (qz::ParseRemoteInteger(std::to_string(*n)) != n) std::abort();
    }
    return 0;
}
