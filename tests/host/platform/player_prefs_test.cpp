/*
 * Checks that the static PlayerPrefs calls go to the store last given to Use, or to a fallback of
 * its own after Use(nullptr), and that a refused write either throws or is reported to a handler.
 * Store and handler are process-wide and refer to locals of the tests, so both have to be cleared
 * again.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "host/platform/player_prefs.h"
#include "host/platform/sqlite_preferences.h"

namespace host {
namespace {

class PlayerPrefsTest : public testing::Test {
protected:
    // The chosen stores are locals of the test bodies; without this the next test would start with
    // a pointer to a destroyed one.
    void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(PlayerPrefsTest, WorksWithoutAStoreAndForwardsToTheChosenOne) {
    PlayerPrefs::Use(nullptr);
    PlayerPrefs::SetString("Rate", "ok");
    EXPECT_EQ(PlayerPrefs::GetString("Rate"), "ok");

    MemoryPreferences chosen;
    PlayerPrefs::Use(&chosen);
    EXPECT_EQ(&PlayerPrefs::Store(), &chosen);
    // "Rate" went to the fallback store, and choosing another store carries nothing over.
    EXPECT_FALSE(PlayerPrefs::HasKey("Rate"));
    PlayerPrefs::SetInt("last_idx", 2);
    PlayerPrefs::SetString("next_time", "1/1/2026");
    // Reading from chosen directly proves that the write reached this very object.
    EXPECT_EQ(chosen.GetInt("last_idx"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("last_idx"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("next_time"), "1/1/2026");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);
    PlayerPrefs::DeleteKey("last_idx");
    EXPECT_FALSE(chosen.HasKey("last_idx"));

    PlayerPrefs::Use(nullptr);
    EXPECT_NE(&PlayerPrefs::Store(), &chosen);
    EXPECT_FALSE(PlayerPrefs::HasKey("next_time"));
}

/// A store that refuses every write, as a locked or full file would.
class RefusingPreferences : public MemoryPreferences {
public:
    // Only the writes are overridden; reads still come from the empty in-memory store.
    void SetInt(std::string_view key, std::int32_t) override { Refuse(key); }
    void SetString(std::string_view key, std::string_view) override { Refuse(key); }
    void DeleteKey(std::string_view key) override { Refuse(key); }

private:
    // The key is part of the message, so the test can tell that each failure is reported under its
    // own key.
    [[noreturn]] static void Refuse(std::string_view key) {
        throw PreferencesError("cannot save preference \"" + std::string(key) +
                               "\": database is locked");
    }
};

TEST_F(PlayerPrefsTest, ARefusedWriteGoesToTheHandlerInsteadOfCuttingTheCallerShort) {
    RefusingPreferences refusing;
    PlayerPrefs::Use(&refusing);
    // Without a handler the exception reaches the caller.
    EXPECT_THROW(PlayerPrefs::SetInt("Rate", 1), PreferencesError);

    std::vector<std::string> told;
    // Both arguments are views, so they are copied into a string that outlives the call.
    PlayerPrefs::SetWriteFailureHandler([&](std::string_view key, std::string_view message) {
        told.push_back(std::string(key) + " | " + std::string(message));
    });
    EXPECT_NO_THROW(PlayerPrefs::SetInt("Rate", 1));
    EXPECT_NO_THROW(PlayerPrefs::SetString("FirstLogin", "12/25/2026"));
    EXPECT_NO_THROW(PlayerPrefs::DeleteKey("TrySkin"));
    // The handler captures told by reference and must be gone before told is.
    PlayerPrefs::SetWriteFailureHandler(nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{
                        R"(Rate | cannot save preference "Rate": database is locked)",
                        R"(FirstLogin | cannot save preference "FirstLogin": database is locked)",
                        R"(TrySkin | cannot save preference "TrySkin": database is locked)"}));
}

}  // namespace
}  // namespace host
