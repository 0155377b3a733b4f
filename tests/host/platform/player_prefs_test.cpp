#include <gtest/gtest.h>

#include "host/platform/player_prefs.h"
#include "host/platform/sqlite_preferences.h"

namespace host {
namespace {

class PlayerPrefsTest : public testing::Test {
protected:
    void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(PlayerPrefsTest, WorksWithoutAStoreAndForwardsToTheChosenOne) {
    PlayerPrefs::Use(nullptr);
    PlayerPrefs::SetString("Rate", "ok");
    EXPECT_EQ(PlayerPrefs::GetString("Rate"), "ok");

    MemoryPreferences chosen;
    PlayerPrefs::Use(&chosen);
    EXPECT_EQ(&PlayerPrefs::Store(), &chosen);
    EXPECT_FALSE(PlayerPrefs::HasKey("Rate"));
    PlayerPrefs::SetInt("last_idx", 2);
    PlayerPrefs::SetString("next_time", "1/1/2026");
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

}  // namespace
}  // namespace host
