#include "core/RecordSalvage.h"

#include <string_view>

#include "platform/storage/Json.h"
#include "platform/storage/ReadFile.h"

namespace {

// A store is a few kilobytes to a few megabytes; a file past this is not read.
constexpr size_t kMaxFileBytes = size_t(256) << 20;
// A record holds at most eight drinks: far below this.
constexpr size_t kMaxRecordBytes = size_t(1) << 20;
// Bytes looked at in all while picking out copies: a file full of record openings that never close
// is given up on rather than scanned for each of them.
constexpr size_t kScanBudget = size_t(512) << 20;
constexpr std::string_view kRecordStart = "{\"isNew\":";

// The end (one past the closing brace) of the JSON object that opens at `start`, or npos when the
// bytes break off first. Counts the bytes it looked at into `scanned`.
size_t objectEnd(std::string_view bytes, size_t start, size_t& scanned) {
    int depth = 0;
    qz::JsonStrings strings;
    const size_t stop = std::min(bytes.size(), start + kMaxRecordBytes);
    for (size_t i = start; i < stop; ++i) {
        ++scanned;
        const char c = bytes[i];
        // JSON text never holds a raw control byte inside a string.
        if (strings.inString && !strings.escaped && static_cast<unsigned char>(c) < 0x20)
            return std::string_view::npos;
        if (!strings.Outside(c)) continue;
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::string_view::npos;
}

int timeLastOpen(const qz::ordered_json& record) {
    int day = 0;
    qz::ReadField(record, "timeLastOpen", day, nullptr);
    return day;
}

} // namespace

std::optional<SalvagedRecord> SalvageRecord(const std::string& databasePath, const std::string& markerKey) {
    std::optional<SalvagedRecord> best;
    int bestDay = 0;
    int found = 0;
    bool hadMarker = false;
    size_t scanned = 0;
    for (const std::string& path : {databasePath, databasePath + "-wal"}) {
        std::string bytes;
        if (!qz::ReadRegularFile(path, kMaxFileBytes, bytes, nullptr)) continue;
        hadMarker = hadMarker || bytes.find(markerKey) != std::string::npos;
        const std::string_view all(bytes);
        for (size_t at = all.find(kRecordStart); at != std::string_view::npos && scanned < kScanBudget;
             at = all.find(kRecordStart, at + 1)) {
            const size_t end = objectEnd(all, at, scanned);
            if (end == std::string_view::npos) continue;
            const std::string_view text = all.substr(at, end - at);
            std::optional<qz::ordered_json> json = qz::ParseJson(text, nullptr);
            if (!json || !json->is_object()) continue;
            ++found;
            const int day = timeLastOpen(*json);
            if (!best || day >= bestDay) {
                best = SalvagedRecord{std::string(text), 0, false};
                bestDay = day;
            }
        }
    }
    if (best) {
        best->found = found;
        best->hadMarker = hadMarker;
    }
    return best;
}
