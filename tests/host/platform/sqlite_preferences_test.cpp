/*
 * Checks key-value preference stores that keep one integer or text per key. A typed fixture runs
 * the same contract tests on an in-memory store and on one backed by a database file in a
 * temporary folder, reaching both through the PreferencesStore reference their case classes hand
 * out. Two more tests cover what needs a real file: values read back over a second connection, and
 * a write refused while another connection holds the lock.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/platform/database.h"
#include "host/platform/sqlite_preferences.h"
#include "support/temp_folder.h"

namespace host {
namespace {

// The contract every PreferencesStore keeps, run on the real store and the test double.
class MemoryCase {
public:
    PreferencesStore& Store() { return store_; }

private:
    MemoryPreferences store_;
};

class SqliteCase {
public:
    PreferencesStore& Store() { return store_; }

private:
    // Members are built in declaration order and destroyed in reverse, so the folder exists before
    // the database opens and outlives it, and the store goes first.
    test::TempFolder tmp_;
    Database db_{tmp_ / "vonk.sqlite"};
    SqlitePreferences store_{db_};
};

template <typename Case>
class PreferencesContract : public testing::Test {
protected:
    Case case_;
    PreferencesStore& Store() { return case_.Store(); }
};

using StoreCases = testing::Types<MemoryCase, SqliteCase>;
TYPED_TEST_SUITE(PreferencesContract, StoreCases);

TYPED_TEST(PreferencesContract, EachKeyHoldsOneKindAndOtherKindReadsFallback) {
    // The base class depends on the template parameter, so a bare Store() would not be looked up
    // there; this-> makes it found.
    PreferencesStore& store = this->Store();
    store.SetInt("last_idx", 3);
    store.SetString("next_time", "12/3/2026 11:59:59 PM");
    // A default string_view has a null data pointer as well as length 0, and it must still be kept
    // as a value.
    store.SetString("Rate", std::string_view());

    EXPECT_EQ(store.GetInt("last_idx", -1), 3);
    EXPECT_EQ(store.GetString("last_idx", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("next_time", "fallback"), "12/3/2026 11:59:59 PM");
    EXPECT_EQ(store.GetInt("next_time", -1), -1);
    // An empty text is a stored value, not an absent one.
    EXPECT_TRUE(store.HasKey("Rate"));
    EXPECT_EQ(store.GetString("Rate", "fallback"), "");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");

    // Writing the other kind replaces the value and its kind.
    store.SetString("last_idx", "seven");
    EXPECT_EQ(store.GetInt("last_idx", -1), -1);
    EXPECT_EQ(store.GetString("last_idx"), "seven");
    store.SetInt("next_time", 0);
    EXPECT_EQ(store.GetInt("next_time", -1), 0);
    EXPECT_EQ(store.GetString("next_time", "fallback"), "fallback");
}

TYPED_TEST(PreferencesContract, KeepsExtremeIntegersAndExactTexts) {
    PreferencesStore& store = this->Store();
    const char raw[] = "{\"name\":\"Ch\xC3\xA0o b\xE1\xBA\xA1n\"}\0tail";
    // The explicit length keeps the embedded NUL and the tail behind it; building from the bare
    // pointer would stop at the NUL. The -1 drops only the literal's own terminator.
    const std::string text(raw, sizeof raw - 1);
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetString("PlayerData", text);
    store.SetString("big", std::string(64 * 1024, 'q'));
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetString("PlayerData"), text);
    EXPECT_EQ(store.GetString("big"), std::string(64 * 1024, 'q'));
}

TYPED_TEST(PreferencesContract, DeleteAndAll) {
    PreferencesStore& store = this->Store();
    store.SetString("Try Skin", "ok");
    store.SetString("Try Weapon", "ok");
    store.SetInt("First_Local_Push", 1);
    store.DeleteKey("Try Skin");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("Try Skin"));
    EXPECT_EQ(store.GetString("Try Skin", "gone"), "gone");

    // Comparing the whole map also catches a deleted key that still lingers in the listing.
    const std::map<std::string, PrefValue> expected = {{"First_Local_Push", 1},
                                                       {"Try Weapon", std::string("ok")}};
    EXPECT_EQ(store.All(), expected);
}

TEST(SqlitePreferences, ValuesSurviveReopen) {
    test::TempFolder tmp;
    std::map<std::string, PrefValue> written;
    {
        Database db(tmp / "vonk.sqlite");
        SqlitePreferences store(db);
        store.SetString("PlayerData", R"({"levelUnlock":4,"heart":3})");
        store.SetInt("last_idx", 6);
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        // Taken after the delete, so the snapshot lacks "gone". The end of the block then closes
        // store and database before the file is opened again.
        written = store.All();
    }
    Database db(tmp / "vonk.sqlite");
    SqlitePreferences store(db);
    EXPECT_EQ(store.All(), written);
    EXPECT_EQ(store.GetInt("last_idx"), 6);
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST(SqlitePreferences, FailedWriteThrowsWithReasonAndKeepsOldValue) {
    test::TempFolder tmp;
    Database db(tmp / "vonk.sqlite");
    SqlitePreferences store(db);
    store.SetString("PlayerData", "old");
    // With a zero timeout SQLite reports the lock at once instead of retrying for a while.
    db.Exec("PRAGMA busy_timeout = 0");

    // Another connection holds the write lock, as another process of the game would.
    Database other(tmp / "vonk.sqlite");
    {
        Transaction lock(other);
        // A try block instead of EXPECT_THROW, because the message is examined too: it must name
        // the key and carry SQLite's reason.
        try {
            store.SetString("PlayerData", "new");
            ADD_FAILURE() << "the write went through a held lock";
        } catch (const PreferencesError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"PlayerData\""), std::string::npos) << message;
            EXPECT_NE(message.find("database is locked"), std::string::npos) << message;
        }
        EXPECT_THROW(store.DeleteKey("PlayerData"), PreferencesError);
    }
    // The lock ended with the block, so this connection can read the old value and then write,
    // which shows the failed calls left it usable.
    EXPECT_EQ(store.GetString("PlayerData"), "old");
    store.SetString("PlayerData", "new");
    EXPECT_EQ(store.GetString("PlayerData"), "new");
}

}  // namespace
}  // namespace host
