#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kFixed = "--now 2026-12-23T10:00:00 --seed 7";

/// Level 1's shipped replay without its own wait line, to run after a wait of ours.
std::string LevelOneMoves() {
    std::ifstream in(std::string(VONK_ASSETS_DIR) + "/levels/level01.replay");
    std::string moves, line;
    while (std::getline(in, line))
        if (line.rfind("wait ", 0) != 0 && !line.empty() && line[0] != '#') moves += line + "\n";
    return moves;
}

std::vector<std::string> Lines(const ProgramRun& run, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const auto& line : run.OutLines())
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

/// The hero's x at a traced moment ("hero <t> <x> <y>"), or a huge value when not traced.
double HeroXAt(const ProgramRun& run, double seconds) {
    for (const auto& line : Lines(run, "hero ")) {
        std::istringstream in(line.substr(5));
        double t = 0, x = 0;
        in >> t >> x;
        if (t >= seconds - 1e-6) return x;
    }
    return 1e9;
}

class CoreLoopTest : public testing::Test {
protected:
    ProgramRun Play(const std::string& replay, const std::string& options, const std::string& data = "data") {
        const auto file = folder.Path() / ("r" + std::to_string(++runs) + ".replay");
        std::ofstream(file) << replay;
        return RunVonk("--headless --trace " + std::string(kFixed) + " " + options + " --replay '" + file.string() +
                           "' --data-dir '" + (folder.Path() / data).string() + "'",
                       folder.Path());
    }
    Json Saved(const std::string& record, const std::string& data = "data") {
        const ProgramRun dump = RunVonk("prefs dump --data-dir '" + (folder.Path() / data).string() + "'", folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out).value(record, Json::object());
    }
    test::TempFolder folder;
    int runs = 0;
};

/// From a fresh start: Play on the menu, level 1 to its end, back on the menu the doubling
/// offer pressed twice.
std::string FinishLevelOneThenDouble() {
    return "wait scene Main Menu\n3.00 click MainMenuCanvas/BtnPlayNow\nwait scene Game Play\n" + LevelOneMoves() +
           "wait scene Main Menu\n5.00 click MainMenuCanvas/BtnX2Reward\n7.00 click MainMenuCanvas/BtnX2Reward\n";
}

}  // namespace

// The level's coins are banked with the next level unlocked; the doubling offer pays twice
// the coins once, and nothing at all without a video.
TEST_F(CoreLoopTest, FinishedLevelIsBankedAndDoubledOnce) {
    const ProgramRun run = Play(FinishLevelOneThenDouble(), "--seconds 60");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto scenes = Lines(run, "scene ");
    ASSERT_GE(scenes.size(), 4u) << run.out;
    EXPECT_EQ(scenes[2], "scene Game Play");
    EXPECT_EQ(scenes.back(), "scene Main Menu");
    const Json doubled = Saved("PlayerData");
    EXPECT_EQ(doubled.value("levelUnlock", 0), 2);
    const int tripled = doubled.value("coin", 0);

    const ProgramRun noVideo = Play(FinishLevelOneThenDouble(), "--seconds 60 --no-rewarded-video", "no-video");
    ASSERT_EQ(noVideo.exitCode, 0) << noVideo.err;
    EXPECT_FALSE(Lines(noVideo, "level-event AdsUnavailble").empty()) << noVideo.out;
    const Json banked = Saved("PlayerData", "no-video");
    EXPECT_EQ(banked.value("levelUnlock", 0), 2);
    const int coins = banked.value("coin", 0);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(tripled, 3 * coins);
}

// Out of hearts: game over, the continue popup, a revive by video at the checkpoint with
// the hearts still at 0, so the next death is game over again.
TEST_F(CoreLoopTest, ReviveAfterGameOverKeepsNoHearts) {
    const std::string runIntoWalker = "wait scene Game Play\n0.50 press right\n";
    ASSERT_EQ(Play(runIntoWalker, "--level 2 --seconds 40").exitCode, 0);
    ASSERT_EQ(Saved("PlayerData").value("live", -1), 0);

    const ProgramRun run = Play(runIntoWalker + "9.00 click GamePlayCanvas/PopupContinue/Panel/BtnRevive\n",
                                "--level 2 --seconds 25");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> expected{"level-event LevelStart", "level-event PlayerDeath",
                                            "level-event GameOver",   "level-event Respawn",
                                            "level-event PlayerDeath", "level-event GameOver"};
    EXPECT_EQ(Lines(run, "level-event "), expected) << run.out;
    EXPECT_EQ(Lines(run, "analytics LevelRevive").size(), 1u) << run.out;
    EXPECT_EQ(Lines(run, "analytics LevelFail").size(), 2u) << run.out;
    EXPECT_EQ(Saved("PlayerData").value("live", -1), 0);
}

// Paused, the hero stands still; the music switch is saved at once; back to the menu banks
// nothing from the level.
TEST_F(CoreLoopTest, PauseStopsTheLevelAndItsSwitchesSave) {
    const ProgramRun run = Play(
        "wait scene Game Play\n0.50 press right\n2.00 click GamePlayCanvas/BtnPause\n"
        "3.00 click GamePlayCanvas/PopupPause/Panel/TglMusic\n6.00 click GamePlayCanvas/PopupPause/Panel/BtnHome\n",
        "--level 1 --seconds 20 --trace-hero 0.25");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const double atPause = HeroXAt(run, 2.5);
    EXPECT_LT(atPause, 1e8) << run.out;
    EXPECT_EQ(HeroXAt(run, 5.5), atPause) << run.out;
    EXPECT_EQ(Lines(run, "scene ").back(), "scene Main Menu") << run.out;
    EXPECT_EQ(Saved("SettingData").value("isMusic", true), false);
    EXPECT_EQ(Saved("PlayerData").value("coin", 0), 0);
}
