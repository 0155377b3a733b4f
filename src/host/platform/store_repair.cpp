/*
 * Finds damage in a SQLite store file, renames the file out of the way and copies its readable
 * rows into another store. The three public functions share no state, and the path
 * MoveDamagedAside returns can serve as the source of SalvageRows. The old file is read through
 * Reader with plain sqlite result codes, while the new store is written through Database, which
 * reports by exception. KnownLayouts decides both which column lists count as damage and which
 * tables are left out of the copy.
 */
#include "host/platform/store_repair.h"

#include <array>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "host/platform/database.h"
#include "host/platform/preferences.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Columns stand in table order, because the comparisons with them are by position as well as by
// name.
struct Layout {
    std::string_view table;
    std::vector<std::string_view> columns;
};

/// The tables whose columns the game's readers name.
const std::array<Layout, 4>& KnownLayouts() {
    // Must match the tables as the stores create them: a column added there but not here makes a
    // good file count as damaged.
    static const std::array<Layout, 4> layouts = {{
        {"prefs", {"key", "kind", "ivalue", "svalue"}},
        {"tamper_resistant_prefs", {"key", "value", "mac"}},
        {"analytics_events", {"id", "seq", "name", "params_json", "utc_ticks"}},
        {"notifications", {"id", "due_local", "title", "body"}},
    }};
    return layouts;
}

// nullptr means a table the list does not name, which SalvageRows copies with the layout it has in
// the old file.
const Layout* KnownLayout(std::string_view table) {
    for (const Layout& layout : KnownLayouts())
        if (layout.table == table) return &layout;
    return nullptr;
}

// Table and column names come from the old file and cannot be bound as parameters, so inner quotes
// are doubled: a"b becomes "a""b".
std::string Quoted(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The same for a text literal: it's becomes 'it''s'.
std::string QuotedText(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

/// A read-only connection, closed on every way out.
class Reader {
public:
    explicit Reader(const fs::path& file) {
        // Without the create flag a missing file is an error instead of a new, empty database.
        rc_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        if (rc_ == SQLITE_OK) sqlite3_busy_timeout(db_, 1500);
    }
    // sqlite usually hands out a connection even when opening fails, so it is closed in both
    // cases; closing null does nothing.
    ~Reader() { sqlite3_close_v2(db_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3* db() const { return db_; }

    /// The first column of every row of sql, until the end or an error (rc says which).
    std::vector<std::string> Texts(const std::string& sql, int& rc) const {
        std::vector<std::string> texts;
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        // rc goes back to OK after each row to keep the loop running. The end of the rows becomes
        // OK below, so any other code left in rc is an error, and the rows read before it are
        // still returned.
        while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            texts.emplace_back(text ? text : "");
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(statement);
        return texts;
    }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// The low byte is the primary code, with details in the bits above it: SQLITE_CORRUPT_VTAB is 267,
// and 267 & 0xFF is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) { return (rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT; }

/// Copies the rows of one table that can be read; the number copied.
int CopyRows(const Reader& reader, Database& to, const std::string& table,
             const std::vector<std::string>& columns) {
    std::string names, marks;
    for (const auto& c : columns) {
        names += ", " + Quoted(c);
        marks += ", ?";
    }
    // Cuts the leading comma and space: columns key and kind give "key", "kind" and ?, ?. The list
    // must not be empty, which SalvageRows sees to.
    names.erase(0, 2);
    marks.erase(0, 2);
    int copied = 0;
    // With the rowid, so the two passes meet without doubling a row; a table without one
    // is read once from the front.
    const std::string withRowid = "SELECT rowid, " + names + " FROM " + Quoted(table);
    sqlite3_stmt* probe = nullptr;
    // Preparing resolves the column names without reading rows, which is enough to learn whether
    // rowid exists.
    const bool hasRowid =
        sqlite3_prepare_v2(reader.db(), withRowid.c_str(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    const std::vector<std::string> passes =
        hasRowid ? std::vector<std::string>{withRowid, withRowid + " ORDER BY rowid DESC"}
                 : std::vector<std::string>{"SELECT " + names + " FROM " + Quoted(table)};
    // OR IGNORE skips a row whose rowid or unique key is already there; without it the second pass
    // would fail on the first row both passes reach.
    Statement insert(to, "INSERT OR IGNORE INTO " + Quoted(table) + "(" +
                             (hasRowid ? "rowid, " : "") + names + ") VALUES(" +
                             (hasRowid ? "?, " : "") + marks + ")");
    for (const std::string& sql : passes) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(reader.db(), sql.c_str(), -1, &select, nullptr) != SQLITE_OK)
            continue;
        // An error ends the pass just as the last row does, and the rows copied so far stay.
        while (sqlite3_step(select) == SQLITE_ROW) {
            sqlite3_stmt* target = insert.Handle();
            const int count = sqlite3_column_count(select);
            // Result columns count from 0 and parameters from 1. Binding the sqlite value itself
            // keeps its type, so integers, blobs and nulls arrive unchanged.
            for (int i = 0; i < count; ++i)
                sqlite3_bind_value(target, i + 1, sqlite3_column_value(select, i));
            insert.Run();
            // An ignored insert changes no row, so a row met twice counts once.
            if (sqlite3_changes(to.Handle()) > 0) ++copied;
            insert.Reset();
        }
        sqlite3_finalize(select);
    }
    return copied;
}

}  // namespace

StoreHealth CheckStoreFile(const fs::path& file) {
    std::error_code error;
    // An empty file is a valid new database to sqlite, so it is not damaged, and neither is a
    // missing one.
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) == 0) return {};
    Reader reader(file);
    if (!reader.ok()) return {};
    int rc = SQLITE_OK;
    // Stops at the first finding; a sound file gives the single row "ok".
    const std::vector<std::string> findings = reader.Texts("PRAGMA quick_check(1)", rc);
    if (IsDamage(rc)) return {true, sqlite3_errmsg(reader.db())};
    if (rc != SQLITE_OK) return {};  // locked or unreadable here: not known to be damaged
    if (findings.empty() || findings[0] != "ok")
        return {true, findings.empty() ? "the quick check found nothing to check" : findings[0]};
    for (const Layout& layout : KnownLayouts()) {
        const std::vector<std::string> columns = reader.Texts(
            "SELECT name FROM pragma_table_info(" + QuotedText(layout.table) + ")", rc);
        // No columns means the file has no such table, which is fine: a store need not hold all
        // four.
        if (rc != SQLITE_OK || columns.empty()) continue;
        const std::vector<std::string> expected(layout.columns.begin(), layout.columns.end());
        if (columns != expected) {
            return {true, fmt::format("the {} table has the columns {} instead of {}", layout.table,
                                      Joined(columns), Joined(expected))};
        }
    }
    return {};
}

std::optional<fs::path> MoveDamagedAside(const fs::path& file, std::string& problem) {
    std::error_code error;
    for (int n = 1;; ++n) {
        fs::path aside = file;
        aside += n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        bool taken = false;
        // The journal names must be free too, or sqlite could take a stranger's -wal for that of
        // the renamed file.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::path name = aside;
            name += suffix;
            // symlink_status looks at the link itself, so a link to nowhere still occupies its
            // name.
            taken = taken || fs::exists(fs::symlink_status(name, error));
        }
        if (taken) continue;
        fs::rename(file, aside, error);
        if (error) {
            problem = error.message();
            return std::nullopt;
        }
        // The journal belongs to the damaged file: it goes with it, under its new name.
        for (const char* suffix : {"-wal", "-shm"}) {
            // sqlite finds a journal by name: store.db-wal must become store.db.damaged-wal to be
            // read with store.db.damaged.
            fs::path from = file, to = aside;
            from += suffix;
            to += suffix;
            if (fs::exists(from, error)) fs::rename(from, to, error);
        }
        return aside;
    }
}

int SalvageRows(const fs::path& from, Database& to) {
    Reader reader(from);
    if (!reader.ok()) return 0;
    // A cut-off file claims more pages than it has; with this, sqlite reads the pages that
    // are there instead of refusing the whole file (the connection is read-only).
    sqlite3_exec(reader.db(), "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    int rc = SQLITE_OK;
    // rc is not checked here, so the table names read before an error are still used.
    const std::vector<std::string> tables =
        reader.Texts("SELECT name FROM sqlite_master WHERE type = 'table'", rc);
    int copied = 0;
    Transaction transaction(to);
    for (const std::string& table : tables) {
        // Names starting with sqlite_ are reserved for sqlite's own tables, which CREATE TABLE
        // refuses.
        if (table.starts_with("sqlite_")) continue;
        const std::vector<std::string> columns =
            reader.Texts("SELECT name FROM pragma_table_info(" + QuotedText(table) + ")", rc);
        if (rc != SQLITE_OK || columns.empty()) continue;
        if (const Layout* known = KnownLayout(table)) {
            const std::vector<std::string> expected(known->columns.begin(), known->columns.end());
            if (columns != expected) continue;  // the new store's own table stays empty
        }
        if (!to.HasTable(table)) {
            // The recorded CREATE statement brings over the types and constraints, not just the
            // column names.
            const std::vector<std::string> sql =
                reader.Texts("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = " +
                                 QuotedText(table),
                             rc);
            if (sql.empty() || sql[0].empty()) continue;
            try {
                to.Exec(sql[0]);
            } catch (const PreferencesError&) {
                // A statement the new store refuses costs this table only.
                continue;
            }
        }
        copied += CopyRows(reader, to, table, columns);
    }
    transaction.Commit();
    return copied;
}

}  // namespace host
