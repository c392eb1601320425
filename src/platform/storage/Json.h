#pragma once
// JSON helpers over nlohmann's ordered_json (keys keep the order they were written in): parsing
// outside text without exceptions, compact dumping, and typed field readers for loading records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qz {

using ordered_json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects accepted by ParseJson; deeper text is refused before it is
// parsed, so hostile text cannot exhaust the stack of the recursive dump and compare.
constexpr int kMaxJsonDepth = 200;

// Follows JSON text a byte at a time, for scanners that look at its nesting without parsing it.
struct JsonStrings {
    bool inString = false;
    bool escaped = false; // inside a string, the byte before was an escaping backslash

    // Takes the next byte: true when it stands outside every string (the quotes that open and
    // close one do not), where brackets nest.
    bool Outside(char c);
};

// Parses `text`; on a syntax error (or nesting deeper than kMaxJsonDepth) returns nothing and, when
// given, `error` says what and where.
std::optional<ordered_json> ParseJson(std::string_view text, std::string* error);

// One line, no spaces, keys in stored order. Invalid UTF-8 in strings is written as U+FFFD rather
// than throwing.
std::string DumpJson(const ordered_json& value);

// Typed field readers. A key that is absent leaves `out` untouched and returns true. A key with a
// value of the wrong JSON type (or out of range) leaves `out` untouched, returns false and, when
// given, `problem` names the field and what was found. `obj` that is not an object counts as
// having no keys. Integers must be JSON integers (3.0 is refused); a double accepts any number.
bool ReadField(const ordered_json& obj, const char* key, bool& out, std::string* problem);
bool ReadField(const ordered_json& obj, const char* key, int& out, std::string* problem);
bool ReadField(const ordered_json& obj, const char* key, int64_t& out, std::string* problem);
bool ReadField(const ordered_json& obj, const char* key, double& out, std::string* problem);
bool ReadField(const ordered_json& obj, const char* key, std::string& out, std::string* problem);
// Every element must be an integer in range; otherwise the whole list is refused.
bool ReadField(const ordered_json& obj, const char* key, std::vector<int>& out, std::string* problem);

} // namespace qz
