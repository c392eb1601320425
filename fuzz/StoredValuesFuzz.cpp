// Every key the game reads back from its store, holding any value of any kind another writer of
// the file could leave: the record, the migration marker, the open-day counters, the cup counter
// and the daily-reward time. Each is read the way the game reads it. The values are written in a
// transaction that is rolled back, so nothing reaches the disk and every input starts clean.
//
// Input: one byte picks the key, one the kind (integer, real, text, blob, NULL); the rest is the
// value (text and blob as is; integer and real from its first eight bytes).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "core/GameHelper.h"
#include "core/PlayerData.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/storage/KeyValueStore.h"

namespace {

const char* const kKeys[] = {
    "PLAYER_DATA", "vesion_code_36", "timeInstall", "timeLastOpen",      "dayLastOpen",
    "daysPlayed",  "FirstGame",      "sococdauong", "daily_reward_time", "PLAYER_DATA_unreadable_1"};

qz::KeyValueStore& Store() {
    static std::unique_ptr<qz::KeyValueStore> store = [] {
        qz::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "quenzy-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::string error;
        auto opened = qz::KeyValueStore::Open(pattern, "quenzy", &error);
        if (!opened) std::abort();
        return opened;
    }();
    return *store;
}

int64_t Bits(const uint8_t* data, size_t size) {
    int64_t v = 0;
    std::memcpy(&v, data, size < sizeof v ? size : sizeof v);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    qz::KeyValueStore& store = Store();
    const char* key = kKeys[data[0] % (sizeof kKeys / sizeof kKeys[0])];
    const int kind = data[1] % 5;
    data += 2;
    size -= 2;

    sqlite3* db = store.Db();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO key_values (key, value) VALUES (?1, ?2)", -1, &put,
                       nullptr);
    sqlite3_bind_text(put, 1, key, -1, SQLITE_STATIC);
    switch (kind) {
    case 0:
        sqlite3_bind_int64(put, 2, Bits(data, size));
        break;
    case 1: {
        double real = 0;
        std::memcpy(&real, data, size < sizeof real ? size : sizeof real);
        sqlite3_bind_double(put, 2, real);
        break;
    }
    case 2:
        sqlite3_bind_text64(put, 2, reinterpret_cast<const char*>(data), size, SQLITE_STATIC, SQLITE_UTF8);
        break;
    case 3:
        sqlite3_bind_blob64(put, 2, data, size, SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(put, 2);
        break;
    }
    if (sqlite3_step(put) != SQLITE_DONE) std::abort();
    sqlite3_finalize(put);

    // The readers, as the game calls them.
    qz::StoreValue value;
    if (store.Read(key, value) != qz::StoreRead::Found) std::abort();
    std::string text = store.GetString(key, "");
    int counter = store.GetInt(key, 0);
    bool failed = false;
    store.GetInt(key, 0, &failed);
    if (failed || !store.HasKey(key)) std::abort();
    GameHelper::CountOneMore(counter, key);
    if (std::optional<int64_t> then = qz::WallClock::Parse(text)) {
        const int64_t days = (int64_t(GameHelper::CurrentTimeInSecond()) - *then) / 86400;
        (void)days;
    }
    if (std::optional<qz::ordered_json> json = qz::ParseJson(text, nullptr); json && json->is_object()) {
        std::vector<std::string> problems;
        (void)qz::DumpJson(ToJson(PlayerDataFromJson(*json, problems)));
    }
    for (const auto& [k, v] : store.All())
        (void)qz::DumpJson(qz::ordered_json(v.text));

    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    qz::Log::Clear();
    return 0;
}
