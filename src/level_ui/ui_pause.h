#pragma once

#include <memory>

#include "game_state/level_tables.h"
#include "game_state/player_data.h"
#include "level_ui/ui_setting.h"

/// The pause popup of a level: the three switches, and three ways out of the level.
class UIPause : public SettingSwitches {
public:
    /// Its entry count is the number of levels.
    std::shared_ptr<LevelConfig> levelConfig;
    std::shared_ptr<PlayerData> playerData;

    /// Abandons the level for the main menu: nothing is banked or unlocked.
    void BackToMainMenu();
    /// Loads the same level again from its start.
    void Replay();
    /// After a rewarded video: on the newest level unlocks and loads the next one (saved);
    /// on the last level goes to the main menu; on an older level loads the newest one.
    void SkipLevel();

private:
    void OnSkipRewarded();
};
