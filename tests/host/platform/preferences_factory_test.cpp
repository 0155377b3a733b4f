/*
 * Checks what OpenStores and OpenStoresForReading make of a data folder that is new, saved,
 * unwritable, damaged, read-only or without its key file. A test prepares the folder, often with
 * SavedStore, opens it, and compares the stores, flags, notices and log lines. Inner scopes close
 * the stores before files are compared or opened again. ExpectWorking writes to the stores it is
 * given, so old content has to be checked before calling it.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/engine/log.h"
#include "host/platform/data_folder.h"
#include "host/platform/database.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/sqlite_preferences.h"
#include "host/platform/tamper_resistant_store.h"
#include "support/temp_folder.h"

namespace host {
namespace {

// Leaves {"heart":3} in PlayerData and 2 in adsCount, which later runs in the tests expect to
// find. The events table is created with IF NOT EXISTS because a recovered store may already have
// it. A failed ASSERT returns from this helper only, and the calling test goes on.
void ExpectWorking(Stores& stores) {
    ASSERT_TRUE(stores.database && stores.preferences && stores.tamperResistant);
    stores.preferences->SetString("PlayerData", R"({"heart":3})");
    EXPECT_EQ(stores.preferences->GetString("PlayerData"), R"({"heart":3})");
    stores.tamperResistant->SetInt("adsCount", 2);
    EXPECT_EQ(stores.tamperResistant->GetInt("adsCount"), 2);
    // Colleagues' tables live in the same database.
    stores.database->Exec("CREATE TABLE IF NOT EXISTS events(name TEXT)");
}

TEST(OpenStores, KeepsProgressInTheDataFolderAcrossRuns) {
    test::TempFolder tmp;
    // Neither share nor vonk exists yet, so opening has to create both levels.
    const auto folder = tmp / "share" / "vonk";
    LogCapture log;
    {
        Stores stores = OpenStores(folder);
        EXPECT_TRUE(stores.persistent);
        ExpectWorking(stores);
        stores.preferences->SetInt("last_idx", 5);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "vonk.sqlite"));
    EXPECT_EQ(std::filesystem::file_size(folder / "tamper.key"), 32u);

    Stores again = OpenStores(folder);
    EXPECT_TRUE(again.persistent);
    EXPECT_EQ(again.preferences->GetInt("last_idx"), 5);
    EXPECT_EQ(again.preferences->GetString("PlayerData"), R"({"heart":3})");
    EXPECT_EQ(again.tamperResistant->GetInt("adsCount"), 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(OpenStores, NowhereToReadOrWriteGivesInMemoryStoresOneErrorAndANotice) {
    test::TempFolder tmp;
    struct Case {
        const char* name;
        std::filesystem::path folder;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"folder under a file", tmp.UnwritablePath(), "not a writable folder"},
    };
    // Root passes permission bits, so this case is added only where they have an effect. The first
    // case does not depend on them.
    if (test::PermissionsApply()) {
        std::filesystem::create_directory(tmp / "locked");
        // Mode 0500 allows listing and entering the folder but not creating a file in it.
        chmod((tmp / "locked").c_str(), 0500);
        cases.push_back(
            {"read-only folder without a saved game", tmp / "locked", "not a writable folder"});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Stores stores = OpenStores(c.folder);
        EXPECT_FALSE(stores.persistent);
        ExpectWorking(stores);
        // Counted after ExpectWorking, so using the in-memory stores must not log anything
        // further.
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find("cannot be saved"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find((c.folder / "vonk.sqlite").string()), std::string::npos);
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        // A key file would be of no use without a saved store, so a failed open must not leave one
        // behind.
        EXPECT_FALSE(std::filesystem::exists(c.folder / "tamper.key"));
        ASSERT_EQ(stores.notices.size(), 1u);
        EXPECT_TRUE(stores.notices[0].starts_with("Progress cannot be saved: "))
            << stores.notices[0];
    }
}

/// A store holding progress, a protected counter and a colleague's table, closed cleanly.
std::string SavedStore(const std::filesystem::path& folder) {
    {
        // The scope closes the database before its file is read. Until then recent commits may
        // exist only in the WAL, and the returned bytes would lack them.
        Stores stores = OpenStores(folder);
        stores.preferences->SetString("PlayerData", R"({"levelUnlock":4,"live":2,"coin":350})");
        stores.preferences->SetInt("last_idx", 5);
        stores.tamperResistant->SetInt("adsCount", 7);
        stores.database->Exec("CREATE TABLE events(name TEXT)");
        stores.database->Exec("INSERT INTO events VALUES('LevelStart')");
    }
    std::string problem;
    return *DataFolder::ReadFile(folder / "vonk.sqlite", problem);
}

TEST(OpenStores, DamagedStoreIsKeptAsideAndWhatCanBeReadComesIntoANewOne) {
    test::TempFolder tmp;
    const std::string saved = SavedStore(tmp / "saved");
    // The truncation cases need a file of several pages: with at least 16384 bytes, cutting off
    // the last 100 reaches only into the final page and leaves the earlier ones whole.
    ASSERT_GE(saved.size(), 4 * 4096u);
    struct Case {
        const char* name;
        std::string bytes;  // the store file as found
        bool progressKept;  // PlayerData and the counter come back
    };
    std::string layout;
    {
        // A valid SQLite file whose prefs table has another layout. Its PlayerData row must not be
        // taken over, hence progressKept is false for this case.
        Database other(tmp / "layout.sqlite");
        other.Exec("CREATE TABLE prefs(key TEXT, value TEXT)");
        other.Exec("INSERT INTO prefs VALUES('PlayerData', '{}')");
    }
    std::string problem;
    layout = *DataFolder::ReadFile(tmp / "layout.sqlite", problem);
    const Case cases[] = {
        {"not a database", std::string(4096, '#'), false},
        {"zero-filled", std::string(saved.size(), '\0'), false},
        {"cut inside the header", saved.substr(0, 50), false},
        {"cut after the last table", saved.substr(0, saved.size() - 100), true},
        {"another program's table layout", layout, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = tmp / c.name;
        std::filesystem::create_directories(folder);
        // The counters can be read back only with the key they were saved under, so the key file
        // travels with the damaged store.
        std::filesystem::copy_file(tmp / "saved" / "tamper.key", folder / "tamper.key");
        tmp.Write(std::filesystem::path(c.name) / "vonk.sqlite", c.bytes);
        LogCapture log;
        {
            Stores stores = OpenStores(folder);
            EXPECT_TRUE(stores.persistent);
            EXPECT_FALSE(stores.readOnly);
            // Has to come before ExpectWorking, which writes PlayerData itself.
            EXPECT_EQ(stores.preferences->HasKey("PlayerData"), c.progressKept);
            if (c.progressKept) {
                EXPECT_EQ(stores.preferences->GetString("PlayerData"),
                          R"({"levelUnlock":4,"live":2,"coin":350})");
                EXPECT_EQ(stores.tamperResistant->GetInt("adsCount"), 7);
                // Recovery also covers tables that the preference stores do not own. Only the
                // table is checked here, not its row.
                EXPECT_TRUE(stores.database->HasTable("events"));
            }
            ExpectWorking(stores);
            ASSERT_EQ(stores.notices.size(), 1u);
            EXPECT_NE(stores.notices[0].find("kept as vonk.sqlite.damaged"), std::string::npos)
                << stores.notices[0];
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, "kept as"), 1) << c.name;
        // The damaged file is the player's: kept byte for byte, never overwritten.
        EXPECT_TRUE(DataFolder::ReadFile(folder / "vonk.sqlite.damaged", problem) == c.bytes);

        // The next start is a normal one, and a later damage takes the next name.
        log.Clear();
        {
            // The heart value was written by ExpectWorking into the replacement store, so finding
            // it shows that the new file persists and opens without another recovery.
            Stores again = OpenStores(folder);
            EXPECT_TRUE(again.notices.empty());
            EXPECT_EQ(again.preferences->GetString("PlayerData"), R"({"heart":3})");
        }
        EXPECT_TRUE(log.Lines().empty());
        // Damages the replacement store after it was closed. The name vonk.sqlite.damaged is taken
        // by then, so this copy must go to vonk.sqlite.damaged.2 and leave the first untouched.
        tmp.Write(std::filesystem::path(c.name) / "vonk.sqlite", "broken again, and longer");
        Stores third = OpenStores(folder);
        EXPECT_TRUE(DataFolder::ReadFile(folder / "vonk.sqlite.damaged", problem) == c.bytes);
        EXPECT_EQ(DataFolder::ReadFile(folder / "vonk.sqlite.damaged.2", problem),
                  "broken again, and longer");
    }
}

TEST(OpenStores, AMissingKeyFileSaysOnceWhichCountersStartAgain) {
    test::TempFolder tmp;
    SavedStore(tmp.Path());
    {
        Stores stores = OpenStores(tmp.Path());
        // A second counter beside adsCount, so that the warning has two names to list.
        stores.tamperResistant->SetInt("Count_WatchVideo", 2);
    }
    // The next open has to make a new key, under which the counters saved so far no longer count.
    std::filesystem::remove(tmp / "tamper.key");
    LogCapture log;
    {
        Stores stores = OpenStores(tmp.Path());
        EXPECT_FALSE(stores.tamperResistant->HasKey("adsCount"));
        // The default of -1 shows that the counter is absent; a plain 0 could also be a stored
        // value.
        EXPECT_EQ(stores.tamperResistant->GetInt("Count_WatchVideo", -1), -1);
        stores.tamperResistant->SetInt("adsCount", 1);
    }
    ASSERT_EQ(log.Lines().size(), 1u) << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    // One line names both counters, in byte order rather than the order of saving: "C" sorts
    // before "a".
    EXPECT_NE(log.Lines()[0].text.find(R"(counters "Count_WatchVideo", "adsCount")"),
              std::string::npos)
        << log.Lines()[0].text;
    // The new key holds from now on.
    log.Clear();
    Stores again = OpenStores(tmp.Path());
    EXPECT_EQ(again.tamperResistant->GetInt("adsCount"), 1);
    // Plain preferences do not depend on the key file, so progress outlives its loss.
    EXPECT_EQ(again.preferences->GetString("PlayerData"),
              R"({"levelUnlock":4,"live":2,"coin":350})");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(OpenStoresForReading, ReadsWithoutCreatingOrWritingAnything) {
    test::TempFolder tmp;
    std::string problem;
    // A folder without a store gives an empty optional and a reason, and the mistyped path must
    // not be created on the way.
    EXPECT_FALSE(OpenStoresForReading(tmp / "mistyped", problem));
    EXPECT_NE(problem.find("no saved game in " + (tmp / "mistyped").string()), std::string::npos)
        << problem;
    EXPECT_FALSE(std::filesystem::exists(tmp / "mistyped"));

    const std::string saved = SavedStore(tmp / "data");
    std::optional<Stores> stores = OpenStoresForReading(tmp / "data", problem);
    ASSERT_TRUE(stores) << problem;
    EXPECT_TRUE(stores->readOnly);
    EXPECT_EQ(stores->preferences->GetInt("last_idx"), 5);
    EXPECT_EQ(stores->tamperResistant->GetInt("adsCount"), 7);
    // A write is refused with an exception, not silently dropped.
    EXPECT_THROW(stores->preferences->SetInt("last_idx", 6), PreferencesError);
    // Closes the store before the comparison, so that anything written on closing would show up as
    // well.
    stores.reset();
    EXPECT_TRUE(DataFolder::ReadFile(tmp / "data" / "vonk.sqlite", problem) == saved);
}

TEST(OpenStores, AReadOnlySavedGameLoadsPlaysAndIsNeverWrittenOver) {
    // Root could write despite the mode set below, and the store would then not be read-only.
    if (!test::PermissionsApply()) GTEST_SKIP() << "permission bits do not stop root";
    test::TempFolder tmp;
    const std::string saved = SavedStore(tmp / "data");
    // The database file keeps its own mode, but SQLite can no longer create its WAL files beside
    // it. Unlike the locked folder without a saved game, this one must load the progress instead
    // of starting empty in memory.
    chmod((tmp / "data").c_str(), 0500);
    LogCapture log;
    {
        Stores stores = OpenStores(tmp / "data");
        EXPECT_TRUE(stores.readOnly);
        EXPECT_EQ(stores.preferences->GetString("PlayerData"),
                  R"({"levelUnlock":4,"live":2,"coin":350})");
        EXPECT_EQ(stores.tamperResistant->GetInt("adsCount"), 7);
        EXPECT_THROW(stores.preferences->SetInt("last_idx", 6), PreferencesError);
        ASSERT_EQ(stores.notices.size(), 1u);
        EXPECT_EQ(stores.notices[0], "Progress cannot be saved: the data folder is read-only");
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be saved"), 1);
    std::string problem;
    EXPECT_TRUE(DataFolder::ReadFile(tmp / "data" / "vonk.sqlite", problem) == saved);
}

}  // namespace
}  // namespace host
