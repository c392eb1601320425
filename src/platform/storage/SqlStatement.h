#pragma once
// One prepared SQLite statement, owned. Values only ever reach SQL through Bind, never through the
// statement text, so keys and values from outside cannot change what a statement does.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qz {

class SqlStatement {
public:
    SqlStatement() = default;
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Compiles `sql` (a fixed text of the caller) on `db`. On failure the statement stays empty and
    // `error` (when given) holds SQLite's message.
    bool Prepare(sqlite3* db, std::string_view sql, std::string* error);
    bool Valid() const { return stmt_ != nullptr; }

    // Parameters are numbered from 1, as in SQL. Text is copied by SQLite.
    bool Bind(int index, std::string_view text);
    bool Bind(int index, int64_t value);
    bool Bind(int index, double value);

    // Runs one step: true while a row is ready, false at the end or on error (see Failed).
    bool Step();
    // True when the last Step ended in an error rather than at the end of the rows.
    bool Failed() const { return failed_; }
    // Clears bindings and rewinds, ready for the next use.
    void Reset();

    // Column readers for the current row, numbered from 0. ColumnType is SQLITE_INTEGER, SQLITE_TEXT, ...
    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;
    // The raw bytes of a blob (or of any value, as SQLite gives them).
    std::string ColumnBytes(int column) const;

    // SQLite's message for the last failure on this statement's database.
    std::string ErrorMessage() const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

} // namespace qz
