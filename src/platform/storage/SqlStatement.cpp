/*
 * Drives one SQLite statement through its cycle: Prepare compiles it, Bind fills its parameters,
 * Step advances it, the column readers take values from the current row, and Reset readies it for
 * another run. Step returns false both at the end and on an error, and failed_ keeps the two
 * apart. Text and blobs come back as owned strings, so they outlive the next Step or Reset.
 */
#include "platform/storage/SqlStatement.h"

#include <utility>

#include <sqlite3.h>

namespace qz {

SqlStatement::~SqlStatement() {
    // Finalizing null does nothing, so an empty or moved-from statement needs no check.
    sqlite3_finalize(stmt_);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), failed_(other.failed_) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        failed_ = other.failed_;
    }
    return *this;
}

bool SqlStatement::Prepare(sqlite3* db, std::string_view sql, std::string* error) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    failed_ = false;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return false;
    }
    return true;
}

bool SqlStatement::Bind(int index, std::string_view text) {
    return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
           SQLITE_OK;
}

bool SqlStatement::Bind(int index, int64_t value) {
    return sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value)) == SQLITE_OK;
}

bool SqlStatement::Bind(int index, double value) {
    return sqlite3_bind_double(stmt_, index, value) == SQLITE_OK;
}

bool SqlStatement::Step() {
    int rc = sqlite3_step(stmt_);
    // SQLITE_DONE gives false with failed_ clear; SQLITE_BUSY gives false with failed_ set.
    failed_ = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return rc == SQLITE_ROW;
}

void SqlStatement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps bindings, so without this call a parameter left unbound next time would
    // reuse its old value instead of NULL.
    sqlite3_clear_bindings(stmt_);
}

int SqlStatement::ColumnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

int64_t SqlStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqlStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqlStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    // The byte count is asked for after sqlite3_column_text, which may convert the value and
    // change its length.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string SqlStatement::ColumnBytes(int column) const {
    const void* bytes = sqlite3_column_blob(stmt_, column);
    // A zero-length blob also yields null here, so it reads the same as NULL.
    if (!bytes) return {};
    return std::string(static_cast<const char*>(bytes),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string SqlStatement::ErrorMessage() const {
    if (!stmt_) return "no statement";
    return sqlite3_errmsg(sqlite3_db_handle(stmt_));
}

} // namespace qz
