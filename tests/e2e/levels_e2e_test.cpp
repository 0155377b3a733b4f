#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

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

/// Plays a level's shipped replay from a fresh data folder, as a first-time player would.
ProgramRun PlayLevel(int level, const test::TempFolder& folder, const std::string& data) {
    return RunVonk("--headless --level " + std::to_string(level) + " --replay '" + ReplayOf(level) +
                       "' --seconds 300 --trace " + kFixed + " --data-dir '" +
                       (folder.Path() / data).string() + "'",
                   folder.Path());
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
    // Levels without a lottery or a rescued skin after them go back to the main menu, once.
    if (level % 3 == 1) {
        std::string lastScene;
        int levelScenes = 0;
        for (const auto& line : lines) {
            if (line.rfind("scene ", 0) == 0) lastScene = line;
            if (line == "scene Game Play") ++levelScenes;
        }
        EXPECT_EQ(lastScene, "scene Main Menu") << first.out;
        EXPECT_EQ(levelScenes, 1) << first.out;
    }

    const ProgramRun second = PlayLevel(level, folder, "second");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(StateLine(lines), "");
    EXPECT_EQ(StateLine(second.OutLines()), StateLine(lines));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelReplay, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param);
                         });
