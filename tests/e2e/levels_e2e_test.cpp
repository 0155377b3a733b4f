#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kFixed = "--now 2026-12-23T10:00:00 --seed 7";

std::string ReplayOf(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.replay", level);
    return std::string(VONK_ASSETS_DIR) + "/levels/" + name;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string StateLine(const std::vector<std::string>& lines) {
    return !lines.empty() && lines.back().rfind("state ", 0) == 0 ? lines.back() : std::string();
}

// The two ways a finished level can stay in "Game Play": its lottery, or the new-skin reward
// of the character it freed. Each has a button that goes on to the main menu.
constexpr const char* kLotteryButton = "GamePlayCanvas/PopupLotery/Panel/BtnBack";
constexpr const char* kRewardButton = "GamePlayCanvas/PopupSkinReward/Panel/BtnNoThanks";
constexpr int kClicksEach = 2;

/// Plays a level's shipped replay from a fresh data folder, as a first-time player would,
/// then tries the lottery's and the new-skin reward's way on, a few seconds apart.
ProgramRun PlayLevel(int level, const test::TempFolder& folder, const std::string& data) {
    std::ifstream shipped(ReplayOf(level));
    std::string replay, line;
    double last = 0;
    while (std::getline(shipped, line)) {
        replay += line + "\n";
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            last = std::stod(line);
    }
    for (int i = 1; i <= kClicksEach; ++i)
        for (const char* button : {kLotteryButton, kRewardButton})
            replay += std::to_string(last + 4 * i) + " click " + button + "\n";
    const auto file = folder.Path() / (data + ".replay");
    std::ofstream(file) << replay;
    return RunVonk("--headless --level " + std::to_string(level) + " --replay '" + file.string() +
                       "' --seconds 300 --trace " + kFixed + " --data-dir '" +
                       (folder.Path() / data).string() + "'",
                   folder.Path());
}

/// How many of the run's clicks on that button reached it.
int ReachedClicks(const ProgramRun& run, const std::string& button) {
    int missed = 0;
    const std::string mark = "click on \"" + button + "\"";
    for (auto at = run.err.find(mark); at != std::string::npos; at = run.err.find(mark, at + 1))
        ++missed;
    return kClicksEach - missed;
}

/// The levels that the design tables end with a lottery, and with a rescued skin.
std::set<int> LotteryLevels() {
    nlohmann::json table;
    std::ifstream(std::string(VONK_ASSETS_DIR) + "/data/lottery.json") >> table;
    std::set<int> levels;
    for (const auto& entry : table.at("levelShow")) levels.insert(entry.at("level").get<int>());
    return levels;
}
std::set<int> RescueLevels() {
    nlohmann::json table;
    std::ifstream(std::string(VONK_ASSETS_DIR) + "/data/skins.json") >> table;
    std::set<int> levels;
    for (const auto& skin : table.at("skins"))
        if (skin.value("isRescue", false)) levels.insert(skin.at("levelUnlock").get<int>());
    return levels;
}

class LevelReplay : public testing::TestWithParam<int> {};

}  // namespace

// Every level can be finished: its replay reaches the end, the level counts as completed,
// and the same replay played again ends in the very same state.
TEST_P(LevelReplay, FinishesTheLevelTheSameWayEveryTime) {
    const int level = GetParam();
    test::TempFolder folder;
    const ProgramRun first = PlayLevel(level, folder, "first");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto lines = first.OutLines();
    EXPECT_TRUE(Has(lines, "level-event LevelComplete")) << first.out;
    EXPECT_TRUE(Has(lines, "analytics LevelCompleted CurrentLevel=" + std::to_string(level - 1)))
        << first.out;
    EXPECT_FALSE(Has(lines, "level-event GameOver")) << first.out;
    // How the level ends: its lottery, the rescued character's skin, or straight back to the
    // main menu; each of them leads to the main menu once.
    const bool lottery = LotteryLevels().count(level) > 0;
    const bool rescue = RescueLevels().count(level) > 0;
    ASSERT_FALSE(lottery && rescue) << "a level ends one way";
    EXPECT_EQ(ReachedClicks(first, kLotteryButton), lottery ? 1 : 0) << first.err;
    EXPECT_EQ(ReachedClicks(first, kRewardButton), rescue ? 1 : 0) << first.err;
    std::string lastScene;
    int levelScenes = 0, menuScenes = 0;
    bool completed = false;
    for (const auto& line : lines) {
        if (line == "level-event LevelComplete") completed = true;
        if (line.rfind("scene ", 0) == 0) lastScene = line;
        if (line == "scene Game Play") ++levelScenes;
        if (completed && line == "scene Main Menu") ++menuScenes;
    }
    EXPECT_EQ(lastScene, "scene Main Menu") << first.out;
    EXPECT_EQ(levelScenes, 1) << first.out;
    EXPECT_EQ(menuScenes, 1) << first.out;

    EXPECT_NE(StateLine(lines), "");
#ifndef VONK_SANITIZED
    // Sameness is the game logic's: the sanitizers would only watch the first run's code again.
    const ProgramRun second = PlayLevel(level, folder, "second");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(StateLine(second.OutLines()), StateLine(lines));
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelReplay, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param);
                         });
