/*
 * Exercises the Database, Statement and Transaction wrappers against real SQLite files in a
 * temporary folder, and once against an in-memory database. The tests run SQL through Exec or a
 * Statement and often read the outcome back through QueryText. Failures are provoked inside
 * ErrorOf, which turns the thrown PreferencesError into text to search. A Statement that runs more
 * than once is reset between runs.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "host/platform/database.h"
#include "host/platform/preferences.h"
#include "support/temp_folder.h"

namespace host {
namespace {

// Numbers come back as text too, which is why callers compare with "2" or "300". A query without a
// row is recorded as a failure but does not stop the test.
std::string QueryText(Database& db, std::string_view sql) {
    Statement query(db, sql);
    EXPECT_TRUE(query.Step());
    return query.ColumnText(0);
}

// Catches PreferencesError alone; another exception type escapes and fails the test. The "no
// error" text makes a missing throw readable in the failed search.
std::string ErrorOf(const auto& action) {
    try {
        action();
    } catch (const PreferencesError& e) {
        return e.what();
    }
    return "no error";
}

TEST(Database, OpensWithDurableSettings) {
    test::TempFolder tmp;
    Database db(tmp / "store.sqlite");
    EXPECT_EQ(QueryText(db, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(QueryText(db, "PRAGMA synchronous"), "2");  // FULL
    // With a timeout of zero, a lock held by another connection would fail a statement at once
    // instead of being waited for.
    EXPECT_GT(std::stoi(QueryText(db, "PRAGMA busy_timeout")), 0);
    EXPECT_TRUE(std::filesystem::exists(tmp / "store.sqlite"));
}

// The store follows each commit with a hook of its own, which takes over SQLite's automatic
// checkpoints: without doing them itself the WAL would grow with every save, for good.
TEST(Database, KeepsCheckpointingItsWal) {
    test::TempFolder tmp;
    Database db(tmp / "store.sqlite");
    db.Exec("CREATE TABLE t(body BLOB)");
    // Each commit writes ten pages or more: 300 of them pass the 1000-page threshold thrice.
    Statement insert(db, "INSERT INTO t(body) VALUES (zeroblob(40000))");
    // No transaction is open, so each Step commits by itself.
    for (int i = 0; i < 300; ++i) {
        insert.Step();
        insert.Reset();
    }
    // Measured while db is still open, because SQLite normally deletes the WAL when the last
    // connection closes.
    const auto wal = std::filesystem::file_size(tmp / "store.sqlite-wal");
    // The limit is 4,915,200 bytes: the 1000-page threshold plus room for the commit that crosses
    // it. Without checkpoints the blobs alone would leave 300 * 40000 = 12,000,000 bytes.
    EXPECT_LT(wal, 1200u * 4096) << "the WAL was not checkpointed";
    EXPECT_EQ(QueryText(db, "SELECT count(*) FROM t"), "300");
}

TEST(Database, FailuresCarrySqliteMessageAndFileName) {
    test::TempFolder tmp;
    const auto unreachable = tmp.UnwritablePath() / "store.sqlite";
    std::string message = ErrorOf([&] { Database db(unreachable); });
    EXPECT_NE(message.find(unreachable.string()), std::string::npos) << message;
    EXPECT_NE(message.find("unable to open"), std::string::npos) << message;

    // SQLite reads a file lazily, so this error appears only because the constructor already makes
    // it look at the header.
    const auto damaged = tmp.WriteFile("damaged.sqlite", std::string(8192, 'x'));
    message = ErrorOf([&] { Database db(damaged); });
    EXPECT_NE(message.find("not a database"), std::string::npos) << message;

    Database db(tmp / "ok.sqlite");
    message = ErrorOf([&] { db.Exec("SELECT * FROM missing"); });
    EXPECT_NE(message.find("no such table: missing"), std::string::npos) << message;
    message = ErrorOf([&] { Statement bad(db, "SELEC 1"); });
    EXPECT_NE(message.find("syntax error"), std::string::npos) << message;
}

TEST(Database, StatementRoundTripsValuesAndIsReusable) {
    Database db{std::filesystem::path(Database::kInMemory)};
    db.Exec("CREATE TABLE t(id INTEGER, body TEXT)");
    const char raw[] = "before\0after \xC4\x91\xE1\xBB\x93ng";
    // The explicit length keeps the embedded NUL and drops the terminator; built from raw alone,
    // the string would end at "before".
    const std::string withNul(raw, sizeof raw - 1);
    struct Row {
        std::int64_t id;
        std::string body;
    };
    // Covers both ends of the 64-bit range, an empty text that must not turn into NULL, and a text
    // longer than a 4096-byte page.
    const Row rows[] = {{std::numeric_limits<std::int64_t>::min(), ""},
                        {std::numeric_limits<std::int64_t>::max(), withNul},
                        {0, std::string(6000, 'z')}};
    Statement insert(db, "INSERT INTO t(id, body) VALUES(?, ?)");
    for (const Row& row : rows) {
        insert.Bind(1, row.id).Bind(2, row.body).Run();
        insert.Reset();
    }
    // SQLite keeps bindings across a reset, so BindNull has to replace the 6000-byte body bound in
    // the last round.
    insert.Bind(1, std::int64_t{7}).BindNull(2).Run();

    // Insertion order lets the results be compared with rows in step; ordering by id would put 0
    // before the maximum.
    Statement select(db, "SELECT id, body FROM t ORDER BY rowid");
    for (const Row& row : rows) {
        ASSERT_TRUE(select.Step());
        EXPECT_EQ(select.ColumnInt64(0), row.id);
        EXPECT_EQ(select.ColumnText(1), row.body);
        EXPECT_FALSE(select.ColumnIsNull(1));
    }
    ASSERT_TRUE(select.Step());
    EXPECT_TRUE(select.ColumnIsNull(1));
    // NULL also reads as empty text, so only ColumnIsNull tells this row from the first one.
    EXPECT_EQ(select.ColumnText(1), "");
    EXPECT_FALSE(select.Step());
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
    test::TempFolder tmp;
    Database db(tmp / "store.sqlite");
    db.Exec("CREATE TABLE t(v INTEGER)");
    {
        // Leaves scope without Commit, so its insert must vanish; if it stayed, the final list
        // would also contain 1.
        Transaction abandoned(db);
        db.Exec("INSERT INTO t VALUES(1)");
    }
    {
        Transaction kept(db);
        db.Exec("INSERT INTO t VALUES(2)");
        kept.Commit();
    }
    EXPECT_EQ(QueryText(db, "SELECT group_concat(v) FROM t"), "2");
}

}  // namespace
}  // namespace host
