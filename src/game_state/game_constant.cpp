/*
 * Holds helpers shared across the game: a network check, tweens with a completion callback, the
 * daily reward day and the reset of per-run values. The daily reward compares the end of today
 * with the stored "next_time".
 */
#include "game_state/game_constant.h"

#include <utility>

#include "host/engine/object.h"
#include "host/engine/tween.h"
#include "host/platform/player_prefs.h"
#include "host/platform/reachability.h"

bool GameConstant::Internet() {
    return host::Reachability::Current() != host::NetworkReachability::NotReachable;
}

void GameConstant::EffectMove(host::GameObject* object, host::Vector3 to, float durationSeconds,
                              std::function<void(bool)> onComplete) {
    host::Tween::LocalMove(object, to, durationSeconds)
        .OnComplete([onComplete = std::move(onComplete)] {
            // An empty std::function would throw when called, so callers may pass none.
            if (onComplete) onComplete(true);
        });
}

void GameConstant::EffectScale(host::GameObject* object, host::Vector3 to, float durationSeconds,
                               std::function<void(bool)> onComplete) {
    host::Tween::Scale(object, to, durationSeconds)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(true);
        });
}

host::DateTime GameConstant::GetTomorrowTimeStamp() {
    // Gives the last second of the current day, 23:59:59.
    return host::Clock::Now().Date().AddSeconds(23 * 3600 + 59 * 60 + 59);
}

host::DateTime GameConstant::GetTimeDailyBonus() {
    const std::string text = host::PlayerPrefs::GetString("next_time", "");
    if (text.empty()) return host::DateTime::MinValue();
    return host::ParseDateTime(text).value_or(host::DateTime::MinValue());
}

// With "next_time" on 10 May, 10 May gives d below 1 and so -1, 11 May gives the day after
// last_idx (7 wraps to 1), and 12 May or later restarts at 1. A missing or unreadable date counts
// as MinValue, which also gives 1.
int GameConstant::GetDayRewards() {
    const double d = (GetTomorrowTimeStamp() - GetTimeDailyBonus()).TotalDays();
    const int last = host::PlayerPrefs::GetInt("last_idx", 0);
    if (d < 0) return -1;
    if (d >= 2) return 1;
    if (d >= 1) return last + 1 > 7 ? 1 : last + 1;
    return -1;
}

// Also clears isVibrate, so the saved choice returns once DataManager::LoadingSettingData runs.
void GameConstant::ResetRunState() {
    idCurrentLevel = 0;
    coinClaimLevelPlay = 0;
    isFinishLevel = isSkinUnlock = isWeaponUnlock = isVibrate = false;
    HeartReward = 2;
}
