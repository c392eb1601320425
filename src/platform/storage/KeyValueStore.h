#pragma once
// The key-value store of strings and integers: one SQLite database file in the data folder.
// Every write is its own durable transaction; a failed write is logged with its key and reported
// to the caller, never thrown.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/SqlStatement.h"

struct sqlite3;

namespace qz {

// One stored value; a key holds one kind at a time (the last Set decides).
struct StoreValue {
    enum class Kind { Int, String };
    Kind kind = Kind::Int;
    int64_t integer = 0; // when kind is Int
    std::string text;    // when kind is String
};

class KeyValueStore {
public:
    // Opens (creating when missing) the data folder and its database `fileName` in it, and
    // proves that it can be written. Returns null when the folder or the database cannot be created, opened
    // or written; `error` (when given) then says which and why, and the same text is logged as an error.
    static std::unique_ptr<KeyValueStore> Open(const std::string& dataDir, const std::string& fileName,
                                               std::string* error);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Readers give `fallback` for a missing key, for a key of the other kind (with a warning line)
    // and when the database cannot be read (with an error line).
    std::string GetString(std::string_view key, std::string_view fallback) const;
    int GetInt(std::string_view key, int fallback) const;
    bool HasKey(std::string_view key) const;

    // Writers replace any previous value (of either kind). True once the value is on disk; false,
    // with an error line naming the key, when it could not be written (the old value then stays).
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);
    // True when the key is gone afterwards (also when it was never there).
    bool DeleteKey(std::string_view key);

    // Every entry in key order (byte order of the UTF-8 key), for the dump.
    std::vector<std::pair<std::string, StoreValue>> All() const;

    // The open database, so other local services can keep their own tables in it. Owned by the
    // store: close every statement made on it before the store goes.
    sqlite3* Db() const { return db_; }
    const std::string& Path() const { return path_; }

private:
    KeyValueStore(sqlite3* db, std::string path);
    bool PrepareStatements(std::string* error);
    // Reads the raw entry; false when the key is missing or the read failed (`failed` tells which).
    bool Lookup(std::string_view key, StoreValue& out, bool& failed) const;
    bool Write(std::string_view key, const StoreValue& value);

    sqlite3* db_ = nullptr;
    std::string path_;
    // Prepared once at open; mutable because a read still steps and resets its statement.
    mutable SqlStatement get_;
    mutable SqlStatement all_;
    SqlStatement set_;
    SqlStatement delete_;
};

} // namespace qz
