#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class Database;

/// One prepared SQL statement of a Database. Bind parameters (numbered from 1), Step through
/// the rows, read columns (numbered from 0). Must not outlive its Database.
class Statement {
public:
    Statement(Database& database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindNull(int index);

    /// Runs the statement to its next row: true when a row is ready to read, false when done.
    /// Throws PreferencesError with sqlite's message on failure.
    bool Step();
    /// Steps to the end, for statements that return no rows.
    void Run();
    /// Makes the statement ready to run again; bindings are kept.
    void Reset();

    bool ColumnIsNull(int column) const;
    /// The sqlite statement, for binding values straight from another statement's columns.
    sqlite3_stmt* Handle() const { return statement_; }
    std::int64_t ColumnInt64(int column) const;
    std::string ColumnText(int column) const;

private:
    Database& database_;
    sqlite3_stmt* statement_ = nullptr;
};

/// One open sqlite3 file (WAL journal, synchronous=FULL, a busy timeout), closed when
/// destroyed. Main thread only; do not carry an open Database across fork().
class Database {
public:
    /// The name that opens a private database in memory instead of a file.
    static constexpr std::string_view kInMemory = ":memory:";

    /// Opens or creates the file. Throws PreferencesError naming the file with sqlite's
    /// message when it cannot be opened for writing.
    explicit Database(const std::filesystem::path& file);
    /// Opens an existing file for reading only: never creates, works in a read-only folder
    /// or on a full disk. whyReadOnly is what every write reports. With retryWrites, a write
    /// first tries to open the file for writing again (a disk with room again saves again);
    /// without, nothing is ever written. Throws PreferencesError when it cannot be read.
    static std::unique_ptr<Database> OpenReadOnly(const std::filesystem::path& file,
                                                  std::string whyReadOnly, bool retryWrites);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs one or more statements that return no rows. Throws PreferencesError.
    void Exec(std::string_view sql);
    /// Whether the file is open for reading only (see OpenReadOnly).
    bool ReadOnly() const { return !whyReadOnly_.empty(); }
    /// Why writes fail while ReadOnly.
    const std::string& WhyReadOnly() const { return whyReadOnly_; }
    /// For a write while ReadOnly: opens the file for writing again; whether it is now.
    bool TryToWrite();
    /// Whether the file has a table of that name.
    bool HasTable(std::string_view table);
    /// The column names of table, in order (empty when there is no such table).
    std::vector<std::string> Columns(std::string_view table);
    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }

    /// The connection's last error text, prefixed with the file name, for exception messages.
    std::string ErrorText(std::string_view action) const;
    /// After a write found the file locked by another program, later ones wait only briefly
    /// until one goes through again (sqlite result codes).
    void NoteWriteOutcome(int rc);

private:
    Database(const std::filesystem::path& file, sqlite3* db, std::string whyReadOnly,
             bool retryWrites);
    /// Opens file for writing into db_; throws PreferencesError.
    void OpenForWriting();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool locked_ = false;
    std::string whyReadOnly_;
    bool retryWrites_ = false;
};

/// BEGIN IMMEDIATE on construction; rolled back when destroyed without Commit, so an
/// exception between the statements leaves the database as it was.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Makes every statement since construction durable. Throws PreferencesError.
    void Commit();

private:
    Database& database_;
    bool open_ = true;
};

}  // namespace host
