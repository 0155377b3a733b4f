#pragma once

#include <vector>

#include "game_state/reward_tables.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

/// One day's tile of the daily reward: its amounts, shown by the tile's own visuals.
class DailyRewardItem : public host::Behaviour {
public:
    int coin = 0;
    int heart = 0;

    /// Nothing to do: the tile's look is the scene's.
    void Init(bool reward);
};

/// The seven-day daily reward on its main-menu popup: pays the due day's coins and hearts
/// once per calendar day, day 1 after day 7 or after a missed day. The day arithmetic is
/// GameConstant::GetDayRewards'; the claim is stored under "last_idx" and "next_time".
/// Nothing here opens the popup or stops a second claim the same day: the scene does,
/// through isClaimed.
class DailyReward : public host::Behaviour {
public:
    /// The day tiles and their amounts, day 1 first (seven of each).
    std::vector<host::Ref<DailyRewardItem>> rewardItem;
    std::vector<DailyRewardConfig> rewardConfigs;
    int idReward = 0;        ///< the day to pay, minus one
    bool isClaimed = false;  ///< set by the scene: claiming does nothing while true

    static constexpr const char* kLastIdxKey = "last_idx";
    static constexpr const char* kNextTimeKey = "next_time";

    /// Runs Init before the popup's first frame.
    void Start() override;
    /// idReward = the due day − 1; unchanged when nothing is due or a list is empty.
    void Init();
    /// Pays the day's coins, then its hearts, through the UI hub and stores the claim.
    void OnClickBtnClaim();
    /// Stores the day due now under "last_idx" and today's 23:59:59 under "next_time".
    void SaveDailyBonusState();
};
