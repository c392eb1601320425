#include "platform/storage/KeyValueStore.h"

#include <climits>
#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

// Journal mode WAL with synchronous=FULL: a commit is one append to the write-ahead log followed
// by an fsync, so a write that has returned survives a killed process and a power cut, and a write
// cut short is simply not in the log when the database is next opened. WAL also needs the folder
// to be writable (for the -wal and -shm files), which the write probe at open checks at once.
constexpr const char* kSetupSql = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";

// The write probe: takes the write lock and writes the meta table, so a folder or database that
// can be read but not written is refused at open rather than at the first save.
constexpr const char* kProbeSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS store_meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS key_values (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "INSERT OR REPLACE INTO store_meta (name, value) VALUES ('schema_version', 1);"
    "COMMIT;";

// Waits this long for another process holding the database (a second copy of the game) to finish.
constexpr int kBusyTimeoutMs = 2000;

bool execFixed(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

std::unique_ptr<KeyValueStore> refuse(std::string text, std::string* error) {
    Log::Error(text);
    if (error) *error = std::move(text);
    return nullptr;
}

const char* kindName(StoreValue::Kind kind) {
    return kind == StoreValue::Kind::Int ? "an integer" : "text";
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& dataDir, const std::string& fileName,
                                                   std::string* error) {
    namespace fs = std::filesystem;
    if (dataDir.empty()) return refuse("KeyValueStore: no data folder given", error);

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        return refuse(
            fmt::format("KeyValueStore: cannot create the data folder {}: {}", dataDir, ec.message()), error);
    if (!fs::is_directory(dataDir, ec))
        return refuse(fmt::format("KeyValueStore: the data folder {} is not a folder", dataDir), error);

    std::string path = (fs::path(dataDir) / fileName).string();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return refuse(fmt::format("KeyValueStore: cannot open the database {}: {}", path, why), error);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string why;
    if (!execFixed(db, kSetupSql, &why)) {
        sqlite3_close_v2(db);
        return refuse(fmt::format("KeyValueStore: cannot open the database {}: {}", path, why), error);
    }
    if (!execFixed(db, kProbeSql, &why)) {
        if (!sqlite3_get_autocommit(db)) execFixed(db, "ROLLBACK;", nullptr);
        sqlite3_close_v2(db);
        return refuse(fmt::format("KeyValueStore: cannot write the database {}: {}", path, why), error);
    }

    std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, path));
    if (!store->PrepareStatements(&why))
        return refuse(fmt::format("KeyValueStore: cannot use the database {}: {}", path, why), error);
    return store;
}

KeyValueStore::KeyValueStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
    get_ = {};
    all_ = {};
    set_ = {};
    delete_ = {};
    // close_v2 waits for statements other services still hold instead of failing.
    sqlite3_close_v2(db_);
}

bool KeyValueStore::PrepareStatements(std::string* error) {
    return get_.Prepare(db_, "SELECT value FROM key_values WHERE key = ?1", error) &&
           all_.Prepare(db_, "SELECT key, value FROM key_values ORDER BY key", error) &&
           set_.Prepare(db_,
                        "INSERT INTO key_values (key, value) VALUES (?1, ?2) "
                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                        error) &&
           delete_.Prepare(db_, "DELETE FROM key_values WHERE key = ?1", error);
}

bool KeyValueStore::Lookup(std::string_view key, StoreValue& out, bool& failed) const {
    failed = false;
    bool found = false;
    get_.Bind(1, key);
    if (get_.Step()) {
        switch (get_.ColumnType(0)) {
        case SQLITE_INTEGER:
            out.kind = StoreValue::Kind::Int;
            out.integer = get_.ColumnInt(0);
            found = true;
            break;
        case SQLITE_TEXT:
            out.kind = StoreValue::Kind::String;
            out.text = get_.ColumnText(0);
            found = true;
            break;
        default:
            // Only this store writes the table; anything else was put there from outside.
            Log::Warning(
                "KeyValueStore: key \"{}\" holds a value that is neither text nor an integer; ignored", key);
            break;
        }
    } else if (get_.Failed()) {
        failed = true;
        Log::Error("KeyValueStore: cannot read the key \"{}\": {}", key, get_.ErrorMessage());
    }
    get_.Reset();
    return found;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    StoreValue value;
    bool failed = false;
    if (!Lookup(key, value, failed)) return std::string(fallback);
    if (value.kind != StoreValue::Kind::String) {
        Log::Warning("KeyValueStore: key \"{}\" holds {}, read as text; using the default", key,
                     kindName(value.kind));
        return std::string(fallback);
    }
    return value.text;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    StoreValue value;
    bool failed = false;
    if (!Lookup(key, value, failed)) return fallback;
    if (value.kind != StoreValue::Kind::Int) {
        Log::Warning("KeyValueStore: key \"{}\" holds {}, read as an integer; using the default {}", key,
                     kindName(value.kind), fallback);
        return fallback;
    }
    if (value.integer < INT_MIN || value.integer > INT_MAX) {
        Log::Warning("KeyValueStore: key \"{}\" holds {}, out of the integer range; using the default {}",
                     key, value.integer, fallback);
        return fallback;
    }
    return static_cast<int>(value.integer);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    StoreValue value;
    bool failed = false;
    return Lookup(key, value, failed);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    StoreValue v;
    v.kind = StoreValue::Kind::String;
    v.text = std::string(value);
    return Write(key, v);
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    StoreValue v;
    v.kind = StoreValue::Kind::Int;
    v.integer = value;
    return Write(key, v);
}

bool KeyValueStore::Write(std::string_view key, const StoreValue& value) {
    // Inside a transaction someone else opened, this write would only land with their commit.
    if (!sqlite3_get_autocommit(db_)) {
        Log::Error("KeyValueStore: cannot write the key \"{}\": a transaction is open on the database", key);
        return false;
    }
    set_.Bind(1, key);
    if (value.kind == StoreValue::Kind::Int)
        set_.Bind(2, value.integer);
    else
        set_.Bind(2, std::string_view(value.text));
    set_.Step();
    bool ok = !set_.Failed();
    if (!ok) Log::Error("KeyValueStore: cannot write the key \"{}\": {}", key, set_.ErrorMessage());
    set_.Reset();
    return ok;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    if (!sqlite3_get_autocommit(db_)) {
        Log::Error("KeyValueStore: cannot delete the key \"{}\": a transaction is open on the database", key);
        return false;
    }
    delete_.Bind(1, key);
    delete_.Step();
    bool ok = !delete_.Failed();
    if (!ok) Log::Error("KeyValueStore: cannot delete the key \"{}\": {}", key, delete_.ErrorMessage());
    delete_.Reset();
    return ok;
}

std::vector<std::pair<std::string, StoreValue>> KeyValueStore::All() const {
    std::vector<std::pair<std::string, StoreValue>> entries;
    while (all_.Step()) {
        StoreValue value;
        int type = all_.ColumnType(1);
        if (type == SQLITE_INTEGER) {
            value.kind = StoreValue::Kind::Int;
            value.integer = all_.ColumnInt(1);
        } else if (type == SQLITE_TEXT) {
            value.kind = StoreValue::Kind::String;
            value.text = all_.ColumnText(1);
        } else {
            continue;
        }
        entries.emplace_back(all_.ColumnText(0), std::move(value));
    }
    if (all_.Failed()) Log::Error("KeyValueStore: cannot list the keys: {}", all_.ErrorMessage());
    all_.Reset();
    return entries;
}

} // namespace qz
