#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/levels/level_tuning.h"
#include "game_state/equipment.h"
#include "game_state/level_tables.h"
#include "game_state/reward_tables.h"
#include "game_state/weapon.h"

/// A design table that is missing, is not JSON or breaks a rule. The message names the
/// file and the entry.
class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The designers' tables, shipped under assets/data/ and read once at start.
struct DesignTables {
    std::shared_ptr<allCostumes> costumes = std::make_shared<allCostumes>();
    std::shared_ptr<WeaponData> weapons = std::make_shared<WeaponData>();
    std::shared_ptr<LevelConfig> levels = std::make_shared<LevelConfig>();
    std::shared_ptr<LoteryConfig> loteryConfig = std::make_shared<LoteryConfig>();
    std::shared_ptr<LoteryReward> loteryReward = std::make_shared<LoteryReward>();
    std::shared_ptr<SpinWheelData> wheel = std::make_shared<SpinWheelData>();
    std::vector<DailyRewardConfig> daily;
    /// The most hearts a heart pickup in a level fills up to (levels.json "maximumLives");
    /// hearts above it, from the menus' offers, are kept.
    int maximumLives = 0;
    /// The numbers of the enemies and pickups that the level builder places.
    LevelTuning levelTuning;
    /// The folder the tables were read from (levels/ beside data/ holds the maps).
    std::filesystem::path assetsDir;
};

/// Registers where resources of each kind live under the assets folder.
void RegisterResourceRoots(const std::filesystem::path& assetsDir);

/// Reads and checks every design table; throws DesignError on the first problem.
/// Resource roots must be registered first (names are checked to resolve).
DesignTables LoadDesignTables(const std::filesystem::path& assetsDir);
/// The same with texts standing in for some table files, by file name ("skins.json"): a
/// table can be tried out without writing it.
DesignTables LoadDesignTables(const std::filesystem::path& assetsDir,
                              const std::map<std::string, std::string>& texts);
