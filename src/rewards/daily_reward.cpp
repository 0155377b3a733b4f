/*
 * Turns the due day into a list index, pays that entry through the UI hub and stores the claim in
 * the player prefs. Init has to run before a claim, which pays from the index it sets.
 */
#include "rewards/daily_reward.h"

#include "game_state/game_constant.h"
#include "host/platform/clock.h"
#include "host/platform/player_prefs.h"
#include "level_ui/ui_manager.h"

void DailyRewardItem::Init(bool) {}

void DailyReward::Start() { Init(); }

void DailyReward::Init() {
    if (rewardItem.empty() || rewardConfigs.empty()) return;
    const int day = GameConstant::GetDayRewards();
    // Days count from 1 and the lists from 0, so day 3 gives index 2. A day outside the tile list
    // keeps the old index.
    if (day >= 1 && day <= static_cast<int>(rewardItem.size())) idReward = day - 1;
}

void DailyReward::OnClickBtnClaim() {
    UIManager* hub = UIManager::Instance();
    if (isClaimed || !hub) return;
    // A designer list shorter than the due day pays nothing rather than reading past it.
    if (idReward < 0 || idReward >= static_cast<int>(rewardConfigs.size())) return;
    const DailyRewardConfig& c = rewardConfigs[idReward];
    if (c.coin > 0) hub->PlayeCoinEffect(c.coin);
    if (c.heart > 0) hub->PlayHeartEffect(c.heart);
    SaveDailyBonusState();
}

void DailyReward::SaveDailyBonusState() {
    host::PlayerPrefs::SetInt(kLastIdxKey, GameConstant::GetDayRewards());
    host::PlayerPrefs::SetString(
        kNextTimeKey, host::FormatGeneralDateLongTime(GameConstant::GetTomorrowTimeStamp()));
}
