#include "host/platform/database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "host/platform/preferences.h"

namespace host {
namespace {

// Long enough to ride out another program (e.g. `vonk prefs dump`) reading the file.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

Database::Database(const std::filesystem::path& file) : file_(file) {
    const int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message =
            db_ ? ErrorText("cannot open")
                : fmt::format("{}: cannot open: {}", file_.string(), sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        throw PreferencesError(message);
    }
    try {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // The first statement reads the file header, so a damaged file fails here.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        if (sqlite3_db_readonly(db_, "main") == 1) {
            throw PreferencesError(
                fmt::format("{}: cannot open: the file is read-only", file_.string()));
        }
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database() { sqlite3_close(db_); }

void Database::Exec(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message =
            fmt::format("{}: {}", file_.string(), error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw PreferencesError(message);
    }
}

std::string Database::ErrorText(std::string_view action) const {
    return fmt::format("{}: {}: {}", file_.string(), action, sqlite3_errmsg(db_));
}

Statement::Statement(Database& database, std::string_view sql) : database_(database) {
    if (sqlite3_prepare_v2(database.Handle(), sql.data(), static_cast<int>(sql.size()), &statement_,
                           nullptr) != SQLITE_OK) {
        throw PreferencesError(database.ErrorText("cannot prepare a statement"));
    }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        throw PreferencesError(database_.ErrorText("cannot bind a value"));
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // A null pointer would bind SQL NULL, not an empty text. SQLITE_TRANSIENT: sqlite copies,
    // so the caller's buffer may go away before Step.
    const char* data = text.data() ? text.data() : "";
    if (sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK) {
        throw PreferencesError(database_.ErrorText("cannot bind a text"));
    }
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        throw PreferencesError(database_.ErrorText("cannot bind a null"));
    }
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string message = database_.ErrorText("statement failed");
    // Leave the statement reusable and release any lock the failed step held.
    sqlite3_reset(statement_);
    throw PreferencesError(message);
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() { sqlite3_reset(statement_); }

bool Statement::ColumnIsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The byte count is taken after the text pointer, as sqlite documents.
    const int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

Transaction::Transaction(Database& database) : database_(database) {
    database_.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    database_.Exec("COMMIT");
    open_ = false;
}

}  // namespace host
