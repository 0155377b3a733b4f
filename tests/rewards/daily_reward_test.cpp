#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/platform/clock.h"
#include "host/platform/player_prefs.h"
#include "rewards/daily_reward.h"
#include "services/services_fixture.h"
#include "support/payout_hub.h"

namespace {

using host::DateTime;

/// The daily reward with seven tiles and the amounts of days 1..7 over a hub whose
/// effects pay at once; the clock is set per step.
class DailyRewardTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        payouts = std::make_unique<test::PayoutHub>(player);
        host::GameObject* go = host::CreateGameObject("PopupDailyReward");
        go->SetActive(false);
        daily = go->AddComponent<DailyReward>();
        for (int day = 1; day <= 7; ++day) {
            auto* tile = host::CreateGameObject("Day" + std::to_string(day), go)
                             ->AddComponent<DailyRewardItem>();
            daily->rewardItem.emplace_back(tile);
        }
        daily->rewardConfigs = {{100, 0}, {150, 0}, {0, 5}, {250, 0}, {300, 0}, {0, 2}, {500, 1}};
        Frames(1);
    }

    /// Opens the popup at that moment, claims, and lets the payout land.
    void ClaimAt(DateTime now) {
        host::Clock::SetOverride(now);
        daily->gameObject()->SetActive(false);
        daily->gameObject()->SetActive(true);
        daily->Init();
        payouts->coinFlights->clear();
        payouts->heartFlights->clear();
        daily->OnClickBtnClaim();
        Seconds(2.5);
    }

    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
    std::unique_ptr<test::PayoutHub> payouts;
    DailyReward* daily = nullptr;
};

// One player over nine claims: the cycle runs 1..7, wraps to day 1, and a missed day sends
// it back to day 1; a claim just before midnight makes the next minute's day the next one.
TEST_F(DailyRewardTest, EachClaimPaysTheDueDayAndStoresIt) {
    struct Step {
        DateTime when;
        int day;
    };
    const auto at = [](int day, int hour, int minute = 0) {
        return DateTime::FromCivil(2026, 12, day, hour, minute, 0);
    };
    const Step steps[] = {
        {at(1, 9), 1},  {at(2, 23, 59), 2}, {at(3, 0, 1), 3}, {at(4, 12), 4},  {at(5, 12), 5},
        {at(6, 12), 6}, {at(7, 12), 7},     {at(8, 12), 1},   {at(10, 12), 1},
    };
    int coins = 0;
    int hearts = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("claim on day " + std::to_string(s.when.Day()));
        ClaimAt(s.when);
        const DailyRewardConfig& due = daily->rewardConfigs[s.day - 1];
        EXPECT_EQ(daily->idReward, s.day - 1);
        EXPECT_EQ(*payouts->coinFlights,
                  due.coin > 0 ? std::vector<int>{due.coin} : std::vector<int>{});
        EXPECT_EQ(*payouts->heartFlights,
                  due.heart > 0 ? std::vector<int>{due.heart} : std::vector<int>{});
        coins += due.coin;
        hearts += due.heart;
        EXPECT_EQ(player->coin, coins);
        EXPECT_EQ(player->live, hearts);
        EXPECT_EQ(host::PlayerPrefs::GetInt("last_idx", 0), s.day);
        EXPECT_EQ(host::PlayerPrefs::GetString("next_time", ""),
                  host::FormatGeneralDateLongTime(s.when.Date().AddSeconds(86399)));
    }
}

TEST_F(DailyRewardTest, NothingIsPaidOrStoredWhenClaimedOrWithoutAHub) {
    daily->isClaimed = true;
    ClaimAt(kNow);
    EXPECT_TRUE(payouts->coinFlights->empty());
    EXPECT_FALSE(host::PlayerPrefs::HasKey("last_idx"));
    EXPECT_FALSE(host::PlayerPrefs::HasKey("next_time"));

    daily->isClaimed = false;
    host::DestroyNow(payouts->hub->gameObject());
    ClaimAt(kNow);
    EXPECT_EQ(player->coin, 0);
    EXPECT_FALSE(host::PlayerPrefs::HasKey("last_idx"));
}

TEST_F(DailyRewardTest, OpeningKeepsTheDayWhenNothingIsDueAndStartsOverAfterAnUnreadableDate) {
    ClaimAt(kNow);
    daily->idReward = 4;
    daily->Init();  // today is claimed: the day on show stays
    EXPECT_EQ(daily->idReward, 4);

    host::PlayerPrefs::SetInt("last_idx", 3);
    host::PlayerPrefs::SetString("next_time", "23.12.2026 23:59:59");
    daily->Init();
    EXPECT_EQ(daily->idReward, 0);
}

}  // namespace
