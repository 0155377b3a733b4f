#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

const std::string kPopup = "MainMenuCanvas/PopupSelectLevel/Panel/";

/// A replay line: a click at `seconds` after the last wait.
std::string ClickAt(double seconds, const std::string& path) {
    char time[16];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    return std::string(time) + " click " + path + "\n";
}

/// The main menu, its first reward popup closed (it opens by itself on a run's first menu
/// with a day due), then level selection opened.
const std::string kOpen = "wait scene Main Menu\n" +
                          ClickAt(2, "MainMenuCanvas/PopupDailyReward/Panel/BtnClose") +
                          ClickAt(3, "MainMenuCanvas/BtnSelectLevels");

/// The path of a level button on a page (both 1-based) while that page is on screen.
std::string LevelButton(int page, int level) {
    return kPopup + "ListLevels/Content/LevelTab" + std::to_string(page) + "/BtnLevel" +
           std::to_string(level);
}

/// Runs the game headless from the main menu with a player who has reached levelUnlock,
/// playing the replay.
class LevelSelectE2e : public testing::Test {
protected:
    ProgramRun Play(int levelUnlock, const std::string& replay, int seconds,
                    const std::string& options = "") {
        const auto data = folder.Path() / "data";
        host::OpenStores(data).preferences->SetString(
            "PlayerData",
            "{\"levelUnlock\":" + std::to_string(levelUnlock) + ",\"live\":3,\"coin\":0}");
        const auto file = folder.Path() / "select.replay";
        std::ofstream(file) << replay;
        return RunVonk("--headless --trace --now 2026-12-23T10:00:00 --seed 7 --seconds " +
                           std::to_string(seconds) + " --replay '" + file.string() +
                           "' --data-dir '" + data.string() + "' " + options,
                       folder.Path());
    }
    /// The trace lines that start with prefix.
    static std::vector<std::string> Lines(const ProgramRun& run, const std::string& prefix) {
        std::vector<std::string> lines;
        for (const auto& line : run.OutLines())
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    test::TempFolder folder;
};

class UnlockedLevel : public LevelSelectE2e, public testing::WithParamInterface<int> {};

}  // namespace

// With seven levels reached, a tap on level 8 does nothing and a tap on any of 1 to 7
// starts that level.
TEST_P(UnlockedLevel, StartsWhenTappedAfterALockedOneDidNothing) {
    const int level = GetParam();
    const ProgramRun run =
        Play(7, kOpen + ClickAt(4, LevelButton(1, 8)) + ClickAt(5, LevelButton(1, level)), 9);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run, "scene Game Play").size(), 1u) << run.out;
    // The level that started, as its start event reports it (0-based).
    EXPECT_EQ(Lines(run, "analytics LevelStart "),
              (std::vector<std::string>{"analytics LevelStart CurrentLevel=" +
                                        std::to_string(level - 1)}))
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(LevelSelection, UnlockedLevel, testing::Range(1, 8));

TEST_F(LevelSelectE2e, LockedLevelDoesNothing) {
    const ProgramRun run = Play(7, kOpen + ClickAt(4, LevelButton(1, 8)), 6);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Lines(run, "scene Game Play").empty()) << run.out;
    EXPECT_EQ(Lines(run, "scene ").back(), "scene Main Menu");
}

// The second page (levels 11 and up) is not on screen until the arrow turns to it; then
// its reached level starts when tapped and the one after it does nothing. (Eleven levels
// reached: at a multiple of four the rating prompt would cover the menu.)
TEST_F(LevelSelectE2e, TheNextPageArrowShowsLevelsElevenOn) {
    const ProgramRun run =
        Play(11,
             kOpen + ClickAt(4, LevelButton(2, 11)) + ClickAt(4.5, kPopup + "BtnNextPage") +
                 ClickAt(6, LevelButton(2, 12)) + ClickAt(6.5, LevelButton(2, 11)),
             11);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("\"" + LevelButton(2, 11) + "\": no such object"), std::string::npos)
        << run.err;
    EXPECT_EQ(Lines(run, "analytics LevelStart "),
              (std::vector<std::string>{"analytics LevelStart CurrentLevel=10"}))
        << run.out;
}

// On a phone held upright, big or small, the arrow turns to a second page that holds the
// last six of the twelve levels, every one of them in reach.
TEST_F(LevelSelectE2e, UprightTheSecondPageHoldsTheLastSixLevels) {
    for (const char* resolution : {"1080x1920", "600x900"}) {
        SCOPED_TRACE(resolution);
        const auto dump = folder.Path() / (std::string("ui") + resolution + ".json");
        const ProgramRun run =
            Play(1, kOpen + ClickAt(4, kPopup + "BtnNextPage"), 6,
                 std::string("--resolution ") + resolution + " --dump-ui '" + dump.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(dump);
        const nlohmann::json ui = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(ui.is_object());
        std::vector<std::string> levels;
        for (const auto& widget : ui.at("widgets")) {
            const std::string path = widget.at("path").get<std::string>();
            if (path.find("/ListLevels/") != std::string::npos) levels.push_back(path);
        }
        std::vector<std::string> expected;
        for (int level = 7; level <= 12; ++level) expected.push_back(LevelButton(2, level));
        EXPECT_EQ(levels, expected);
    }
}
