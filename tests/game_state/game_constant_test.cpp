/*
 * Checks the daily-reward day, the notification texts and the counters against an in-memory store
 * and a clock held at 15:30 on 23 December 2026. Both are reached through static calls, so the
 * fixture installs them before each test and removes them afterwards. A claim is stored as the
 * last second of its day, and the reward day follows from that moment, the last index and the
 * clock.
 */
#include <gtest/gtest.h>

#include "game_state/game_config.h"
#include "game_state/game_constant.h"
#include "game_state/prefs.h"
#include "host/platform/clock.h"
#include "host/platform/player_prefs.h"
#include "host/platform/sqlite_preferences.h"
#include "host/platform/tamper_resistant_store.h"

namespace {

class GameStateStoreTest : public testing::Test {
protected:
    void SetUp() override {
        host::PlayerPrefs::Use(&prefs);
        host::Clock::SetOverride(host::DateTime::FromCivil(2026, 12, 23, 15, 30, 0));
    }
    void TearDown() override {
        // The store is a member of the fixture, so the global pointer to it must go before the
        // fixture does.
        host::PlayerPrefs::Use(nullptr);
        host::Clock::ClearOverride();
    }
    /// Stores a daily-reward claim that many days before today.
    void ClaimedDaysAgo(int days, int lastIdx) {
        // With 0 days this is today at 11:59:59 PM, with 1 the same time yesterday, and with -1
        // tomorrow.
        const host::DateTime end = GameConstant::GetTomorrowTimeStamp().AddDays(-days);
        host::PlayerPrefs::SetString("next_time", host::FormatGeneralDateLongTime(end));
        host::PlayerPrefs::SetInt("last_idx", lastIdx);
    }
    host::MemoryPreferences prefs;
};

}  // namespace

TEST_F(GameStateStoreTest, FreshInstallation) {
    EXPECT_EQ(GameConstant::GetDayRewards(), 1);
    EXPECT_EQ(Prefs::AdsCount(), 0);
    EXPECT_EQ(Prefs::CountWatchVideo(), 0);
    EXPECT_EQ(GameConfig::NotificationDay(), "1,3,5,7,15,30");
    EXPECT_EQ(GameConfig::LocalPush6(), "Buzz!; We missing you. Come back!");
}

TEST_F(GameStateStoreTest, DailyRewardDayFollowsTheLastClaim) {
    struct Case {
        int daysAgo, lastIdx, expected;
    };
    // A claim yesterday moves on by one (3 gives 4), but day 7 wraps to 1. A gap of two days
    // starts again at 1, and a claim dated today or later gives -1.
    const Case cases[] = {{1, 7, 1}, {2, 3, 1}, {0, 3, -1}, {1, 3, 4}, {-1, 3, -1}, {1, 6, 7}};
    for (const Case& c : cases) {
        ClaimedDaysAgo(c.daysAgo, c.lastIdx);
        EXPECT_EQ(GameConstant::GetDayRewards(), c.expected)
            << c.daysAgo << " days ago, day " << c.lastIdx;
    }
}

TEST_F(GameStateStoreTest, TodayEndsAtOneSecondBeforeMidnight) {
    EXPECT_EQ(host::FormatGeneralDateLongTime(GameConstant::GetTomorrowTimeStamp()),
              "12/23/2026 11:59:59 PM");
}

TEST_F(GameStateStoreTest, UnreadableClaimDateCountsAsNeverClaimed) {
    host::PlayerPrefs::SetString("next_time", "yesterday-ish");
    host::PlayerPrefs::SetInt("last_idx", 4);
    EXPECT_EQ(GameConstant::GetTimeDailyBonus(), host::DateTime::MinValue());
    EXPECT_EQ(GameConstant::GetDayRewards(), 1);
}

TEST_F(GameStateStoreTest, StoredTextsReplaceTheDefaults) {
    host::PlayerPrefs::SetString("LocalPush2", "Come;back");
    EXPECT_EQ(GameConfig::LocalPush2(), "Come;back");
    // Each text has its own key: storing the second leaves the third at its default.
    EXPECT_EQ(GameConfig::LocalPush(3), "Take a break!; We is waiting ...");
}

TEST_F(GameStateStoreTest, CountersLiveInTheTamperResistantStore) {
    Prefs::SetAdsCount(3);
    EXPECT_EQ(Prefs::AdsCount(), 3);
    EXPECT_FALSE(host::PlayerPrefs::HasKey("adsCount"));
    EXPECT_TRUE(host::SecurePrefs::HasKey("adsCount"));
    // The fixture swaps only PlayerPrefs, so the test removes this key itself; FreshInstallation
    // expects a count of 0.
    host::SecurePrefs::DeleteKey("adsCount");
}
