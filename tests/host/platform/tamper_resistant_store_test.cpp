/*
 * Checks a store of integers in which each row carries a MAC made with a key from a separate file,
 * so a row changed behind the store's back reads as absent. The fixture's Reopen() plays a new run
 * on the same database and key files, and a log capture started after the setup writes counts what
 * the store reports. The last test covers the static SecurePrefs front, which passes calls to a
 * chosen store or to its own memory.
 */
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/engine/log.h"
#include "host/platform/database.h"
#include "host/platform/tamper_resistant_store.h"
#include "support/temp_folder.h"

namespace host {
namespace {

class TamperResistantStoreTest : public testing::Test {
protected:
    // Opens the store as a new run of the game would: same database file, key from its file.
    void Reopen() {
        // The store was built on *db_, so it has to go before the next line replaces that
        // Database. On the call from SetUp both pointers are still null and the reset does
        // nothing.
        store_.reset();
        db_ = std::make_unique<Database>(tmp_ / "vonk.sqlite");
        store_ = std::make_unique<TamperResistantStore>(
            *db_, TamperResistantStore::LoadOrCreateKey(KeyFile()));
    }
    void SetUp() override { Reopen(); }

    std::filesystem::path KeyFile() const { return tmp_ / "tamper.key"; }
    TamperResistantStore& Store() { return *store_; }
    Database& Db() { return *db_; }

private:
    test::TempFolder tmp_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TamperResistantStore> store_;
};

TEST_F(TamperResistantStoreTest, ValuesSurviveReopenUnderTheStoredKey) {
    Store().SetInt("adsCount", 4);
    Store().SetInt("Count_WatchVideo", -17);
    Store().SetInt("temporary", 1);
    Store().DeleteKey("temporary");
    struct stat info {};
    ASSERT_EQ(stat(KeyFile().c_str(), &info), 0);
    // The mask drops the file-type bits of st_mode and leaves the permissions: read and write for
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    LogCapture log;
    Reopen();
    EXPECT_EQ(Store().GetInt("adsCount"), 4);
    EXPECT_EQ(Store().GetInt("Count_WatchVideo"), -17);
    EXPECT_TRUE(Store().HasKey("adsCount"));
    EXPECT_FALSE(Store().HasKey("temporary"));
    EXPECT_EQ(Store().GetInt("missing", 5), 5);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TamperResistantStoreTest, EditedRowReadsAbsentAndWarnsOncePerKey) {
    struct Edit {
        const char* name;
        const char* sql;
    };
    // The SQL goes around the store, so the MAC is not renewed. In the last row 4294967299 is 2^32
    // + 3: cut to 32 bits it would be 3 again, the value the old MAC was made for, so the range
    // has to be checked on the full number.
    const Edit edits[] = {
        {"value changed", "UPDATE tamper_resistant_prefs SET value = 999 WHERE key = 'adsCount'"},
        {"mac changed",
         "UPDATE tamper_resistant_prefs SET mac = replace(mac, substr(mac, 1, 1), "
         "CASE substr(mac, 1, 1) WHEN '0' THEN '1' ELSE '0' END) WHERE key = 'adsCount'"},
        {"mac emptied", "UPDATE tamper_resistant_prefs SET mac = '' WHERE key = 'adsCount'"},
        // The other key holds the same value: its MAC still must not fit this key.
        {"row copied from another key",
         "UPDATE tamper_resistant_prefs SET mac = (SELECT mac FROM tamper_resistant_prefs "
         "WHERE key = 'Count_WatchVideo') WHERE key = 'adsCount'"},
        {"value out of range",
         "UPDATE tamper_resistant_prefs SET value = 4294967299 WHERE key = 'adsCount'"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        Reopen();  // a new run: each edit gets its own first warning
        Store().SetInt("adsCount", 3);
        Store().SetInt("Count_WatchVideo", 3);
        Db().Exec(edit.sql);

        LogCapture log;
        // Three reads of the bad row may give only one warning in total, while the untouched
        // neighbour still reads 3.
        EXPECT_EQ(Store().GetInt("adsCount"), 0);
        EXPECT_EQ(Store().GetInt("adsCount", -1), -1);
        EXPECT_FALSE(Store().HasKey("adsCount"));
        EXPECT_EQ(Store().GetInt("Count_WatchVideo"), 3);
        EXPECT_EQ(log.Count(LogLevel::Warning, "\"adsCount\""), 1);
        EXPECT_EQ(log.Lines().size(), 1u);

        // The game's next write makes the key valid again.
        Store().SetInt("adsCount", 1);
        EXPECT_EQ(Store().GetInt("adsCount"), 1);
    }
}

TEST_F(TamperResistantStoreTest, UnusableKeyFileIsReplacedAndOldValuesReadAbsent) {
    Store().SetInt("adsCount", 2);
    const std::filesystem::path file = KeyFile();
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "short"; }
    // Looser permissions on the bad file show that the replacement gets 0600 again rather than
    // keeping the old mode.
    chmod(file.c_str(), 0644);

    LogCapture log;
    Reopen();
    EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1);
    EXPECT_TRUE(log.Contains("holds 5 bytes"));
    EXPECT_EQ(std::filesystem::file_size(file), 32u);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Store().GetInt("adsCount", -1), -1);

    // The new key is kept: values written now survive the next run without complaints.
    Store().SetInt("adsCount", 6);
    // Drops the messages about the replaced key, so the last check covers only the second reopen.
    log.Clear();
    Reopen();
    EXPECT_EQ(Store().GetInt("adsCount"), 6);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SecurePrefs, ForwardsToTheChosenStoreAndFallsBackToMemory) {
    SecurePrefs::Use(nullptr);
    SecurePrefs::SetInt("adsCount", 7);
    EXPECT_EQ(SecurePrefs::GetInt("adsCount"), 7);

    Database db{std::filesystem::path(Database::kInMemory)};
    TamperResistantStore chosen(db, TamperResistantStore::EphemeralKey());
    SecurePrefs::Use(&chosen);
    EXPECT_FALSE(SecurePrefs::HasKey("adsCount"));
    SecurePrefs::SetInt("Count_WatchVideo", 11);
    EXPECT_EQ(chosen.GetInt("Count_WatchVideo"), 11);
    SecurePrefs::DeleteKey("Count_WatchVideo");
    EXPECT_FALSE(chosen.HasKey("Count_WatchVideo"));

    // SecurePrefs was given a pointer to a local store, so it must be switched back before chosen
    // is destroyed. The 7 written at the start is still there: the memory store was set aside, not
    // cleared.
    SecurePrefs::Use(nullptr);
    EXPECT_EQ(SecurePrefs::GetInt("adsCount"), 7);
}

}  // namespace
}  // namespace host
