#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs one or more statements that return no rows. Throws PreferencesError.
    void Exec(std::string_view sql);
    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }

    /// The connection's last error text, prefixed with the file name, for exception messages.
    std::string ErrorText(std::string_view action) const;

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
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
