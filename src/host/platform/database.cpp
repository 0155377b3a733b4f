#include "host/platform/database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "host/platform/preferences.h"
#include "host/platform/storage_sync.h"

namespace host {
namespace {

// Long enough to ride out another program's short write (a second game on the same folder);
// readers never block a write in WAL mode.
constexpr int kBusyTimeoutMs = 1500;
// SQLite's own checkpoint threshold, which a WAL hook of our own replaces.
constexpr int kCheckpointPages = 1000;
// While another program holds the write lock, each save still tries, but briefly: the game
// must not stand still for the full wait at every save.
constexpr int kLockedTimeoutMs = 100;

bool IsBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

}  // namespace

Database::Database(const std::filesystem::path& file) : file_(file) { OpenForWriting(); }

Database::Database(const std::filesystem::path& file, sqlite3* db, std::string whyReadOnly,
                   bool retryWrites)
    : file_(file), db_(db), whyReadOnly_(std::move(whyReadOnly)), retryWrites_(retryWrites) {}

void Database::OpenForWriting() {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const std::string& message) {
        sqlite3_close(db);
        throw PreferencesError(message);
    };
    if (rc != SQLITE_OK) {
        fail(db ? fmt::format("{}: cannot open: {}", file_.string(), sqlite3_errmsg(db))
                : fmt::format("{}: cannot open: {}", file_.string(), sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Every commit, a transaction's or a lone statement's, is a change to keep durable.
    sqlite3_commit_hook(
        db,
        [](void*) {
            StorageSync::Changed();
            return 0;
        },
        nullptr);
    // After a commit has reached the WAL its files are whole: they can be copied out now.
    sqlite3_wal_hook(
        db,
        [](void*, sqlite3* connection, const char* name, int pages) {
            if (pages >= kCheckpointPages) sqlite3_wal_checkpoint(connection, name);
            StorageSync::Written();
            return SQLITE_OK;
        },
        nullptr);
    // The first statement reads the file header, so a damaged file fails here.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(fmt::format("{}: {}", file_.string(), sqlite3_errmsg(db)));
    }
    if (sqlite3_db_readonly(db, "main") == 1)
        fail(fmt::format("{}: cannot open: the file is read-only", file_.string()));
    // _v2: a statement still open on the old connection keeps it alive until finalized.
    sqlite3_close_v2(db_);
    db_ = db;
    whyReadOnly_.clear();
    locked_ = false;
}

std::unique_ptr<Database> Database::OpenReadOnly(const std::filesystem::path& file,
                                                 std::string whyReadOnly, bool retryWrites) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw PreferencesError(fmt::format("{}: there is no such file", file.string()));
    std::string problem;
    // Plain read-only first (it sees a journal a crash left); immutable where a read-only
    // folder or a full disk cannot even hold the journal's index file.
    for (const char* options : {"mode=ro", "immutable=1"}) {
        char* uri = sqlite3_mprintf("file:%s?%s", file.c_str(), options);
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        int rc = sqlite3_open_v2(uri, &db, flags, nullptr);
        sqlite3_free(uri);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK)
            return std::unique_ptr<Database>(
                new Database(file, db, std::move(whyReadOnly), retryWrites));
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        // A file that is not a database will not read with other options either.
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) break;
    }
    throw PreferencesError(fmt::format("{}: cannot read: {}", file.string(), problem));
}

bool Database::TryToWrite() {
    if (!ReadOnly()) return true;
    if (!retryWrites_) return false;
    try {
        OpenForWriting();
        return true;
    } catch (const PreferencesError&) {
        return false;
    }
}

bool Database::HasTable(std::string_view table) {
    Statement query(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.Bind(1, table);
    return query.Step();
}

std::vector<std::string> Database::Columns(std::string_view table) {
    std::vector<std::string> columns;
    Statement query(*this, "SELECT name FROM pragma_table_info(?)");
    query.Bind(1, table);
    while (query.Step()) columns.push_back(query.ColumnText(0));
    return columns;
}

Database::~Database() {
    // Closing checkpoints the WAL into the file and removes it: a change of the folder too.
    const bool wrote = db_ && !ReadOnly();
    sqlite3_close(db_);
    if (wrote) StorageSync::Written();
}

void Database::NoteWriteOutcome(int rc) {
    if (IsBusy(rc) && !locked_) {
        locked_ = true;
        sqlite3_busy_timeout(db_, kLockedTimeoutMs);
    } else if (rc == SQLITE_DONE && locked_) {
        locked_ = false;
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
}

void Database::Exec(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (IsBusy(rc)) NoteWriteOutcome(rc);
    if (rc != SQLITE_OK) {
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
    auto prepare = [&] {
        if (sqlite3_prepare_v2(database.Handle(), sql.data(), static_cast<int>(sql.size()),
                               &statement_, nullptr) != SQLITE_OK) {
            throw PreferencesError(database.ErrorText("cannot prepare a statement"));
        }
    };
    prepare();
    // A write to a file opened for reading tries to open it for writing first, and is then
    // prepared again on whichever connection is open.
    if (database.ReadOnly() && !sqlite3_stmt_readonly(statement_)) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        database.TryToWrite();
        prepare();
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
    if (database_.ReadOnly() && !sqlite3_stmt_readonly(statement_)) {
        throw PreferencesError(
            fmt::format("{}: {}", database_.File().string(), database_.WhyReadOnly()));
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        if (!sqlite3_stmt_readonly(statement_)) database_.NoteWriteOutcome(rc);
        return false;
    }
    database_.NoteWriteOutcome(rc);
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
