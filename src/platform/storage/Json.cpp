#include "platform/storage/Json.h"

#include <climits>
#include <exception>
#include <limits>

#include <spdlog/fmt/fmt.h>

namespace qz {

bool JsonStrings::Outside(char c) {
    if (inString) {
        if (escaped)
            escaped = false;
        else if (c == '\\')
            escaped = true;
        else if (c == '"')
            inString = false;
        return false;
    }
    if (c == '"') {
        inString = true;
        return false;
    }
    return true;
}

namespace {

// Finds the first byte at which arrays and objects nest deeper than `maxDepth`, outside strings.
std::optional<size_t> tooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    JsonStrings strings;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!strings.Outside(c)) continue;
        if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// What the caller sees when a field has the wrong type: the field, what it holds, what was wanted.
bool wrongType(const ordered_json& value, const char* key, const char* wanted, std::string* problem) {
    if (problem)
        *problem = fmt::format("field \"{}\" is {} {}, expected {}", key,
                               value.is_array() || value.is_object() ? "an" : "a", value.type_name(), wanted);
    return false;
}

// The value under `key`, or null when `obj` is not an object or has no such key.
const ordered_json* find(const ordered_json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A JSON integer within [lo, hi].
bool integerIn(const ordered_json& value, int64_t lo, int64_t hi, int64_t& out) {
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (!value.is_number_integer()) return false;
    int64_t v = value.get<int64_t>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

template <class Int>
bool readInteger(const ordered_json& obj, const char* key, Int& out, std::string* problem,
                 const char* wanted) {
    const ordered_json* value = find(obj, key);
    if (!value) return true;
    if (!value->is_number_integer()) return wrongType(*value, key, wanted, problem);
    int64_t v = 0;
    if (!integerIn(*value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), v)) {
        if (problem)
            *problem = fmt::format("field \"{}\" holds {}, out of range for {}", key, value->dump(), wanted);
        return false;
    }
    out = static_cast<Int>(v);
    return true;
}

} // namespace

std::optional<ordered_json> ParseJson(std::string_view text, std::string* error) {
    if (std::optional<size_t> at = tooDeepAt(text, kMaxJsonDepth)) {
        if (error) *error = fmt::format("JSON nested deeper than {} levels at byte {}", kMaxJsonDepth, *at);
        return std::nullopt;
    }
    try {
        return ordered_json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string DumpJson(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

bool ReadField(const ordered_json& obj, const char* key, bool& out, std::string* problem) {
    const ordered_json* value = find(obj, key);
    if (!value) return true;
    if (!value->is_boolean()) return wrongType(*value, key, "a boolean", problem);
    out = value->get<bool>();
    return true;
}

bool ReadField(const ordered_json& obj, const char* key, int& out, std::string* problem) {
    return readInteger(obj, key, out, problem, "an integer");
}

bool ReadField(const ordered_json& obj, const char* key, int64_t& out, std::string* problem) {
    return readInteger(obj, key, out, problem, "a 64-bit integer");
}

bool ReadField(const ordered_json& obj, const char* key, double& out, std::string* problem) {
    const ordered_json* value = find(obj, key);
    if (!value) return true;
    if (!value->is_number()) return wrongType(*value, key, "a number", problem);
    out = value->get<double>();
    return true;
}

bool ReadField(const ordered_json& obj, const char* key, std::string& out, std::string* problem) {
    const ordered_json* value = find(obj, key);
    if (!value) return true;
    if (!value->is_string()) return wrongType(*value, key, "a string", problem);
    out = value->get<std::string>();
    return true;
}

bool ReadField(const ordered_json& obj, const char* key, std::vector<int>& out, std::string* problem) {
    const ordered_json* value = find(obj, key);
    if (!value) return true;
    if (!value->is_array()) return wrongType(*value, key, "an array of integers", problem);
    std::vector<int> list;
    list.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
        int64_t v = 0;
        if (!integerIn((*value)[i], INT_MIN, INT_MAX, v)) {
            if (problem)
                *problem =
                    fmt::format("field \"{}\" has {} at position {}, expected an integer", key,
                                (*value)[i].dump(-1, ' ', false, ordered_json::error_handler_t::replace), i);
            return false;
        }
        list.push_back(static_cast<int>(v));
    }
    out = std::move(list);
    return true;
}

} // namespace qz
