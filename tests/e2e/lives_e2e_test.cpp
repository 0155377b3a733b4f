#include <filesystem>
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

/// The level events of a run, in order.
std::vector<std::string> LevelEvents(const ProgramRun& run) {
    std::vector<std::string> events;
    for (const auto& line : run.OutLines())
        if (line.rfind("level-event ", 0) == 0) events.push_back(line.substr(12));
    return events;
}

class LivesTest : public testing::Test {
protected:
    void SetUp() override {
        // Running straight into the first walker of level 2, again after every respawn.
        std::ofstream(folder.Path() / "run-into-walker.replay")
            << "wait scene Game Play\n0.50 press right\n";
    }
    ProgramRun Play(double seconds) {
        return RunVonk("--headless --level 2 --seconds " + std::to_string(seconds) +
                           " --trace --replay '" +
                           (folder.Path() / "run-into-walker.replay").string() + "' --data-dir '" +
                           (folder.Path() / "data").string() + "'",
                       folder.Path());
    }
    nlohmann::json SavedPlayer() {
        const ProgramRun dump = RunVonk(
            "prefs dump --data-dir '" + (folder.Path() / "data").string() + "'", folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return nlohmann::json::parse(dump.out).value("PlayerData", nlohmann::json::object());
    }
    /// A player record as earlier play would have saved it, with that many hearts.
    void SaveHearts(int live) {
        const host::Stores stores = host::OpenStores(folder.Path() / "data");
        stores.preferences->SetString(
            "PlayerData", "{\"levelUnlock\":2,\"live\":" + std::to_string(live) + ",\"coin\":0}");
    }
    /// The vibration switch as the settings popup would have saved it before the run.
    void SaveVibration(bool on) {
        const host::Stores stores = host::OpenStores(folder.Path() / "data");
        stores.preferences->SetString(
            "SettingData", std::string("{\"isMusic\":true,\"isSound\":true,\"isVibration\":") +
                               (on ? "true" : "false") + "}");
    }
    test::TempFolder folder;
};

std::vector<std::string> Vibrations(const ProgramRun& run) {
    std::vector<std::string> lines;
    for (const auto& line : run.OutLines())
        if (line.rfind("vibrate ", 0) == 0) lines.push_back(line);
    return lines;
}

}  // namespace

// A death with hearts left respawns the hero; the last heart ends in game over without a
// respawn, with the hearts saved at 0; a hero who enters with none is over at the first death.
TEST_F(LivesTest, HeartsRunOutThenGameOverComesAtOnce) {
    const ProgramRun first = Play(40);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> expected{"LevelStart", "PlayerDeath", "Respawn", "PlayerDeath",
                                            "Respawn",    "PlayerDeath", "GameOver"};
    EXPECT_EQ(LevelEvents(first), expected) << first.out;
    EXPECT_NE(first.out.find("analytics LevelFail CurrentLevel=1"), std::string::npos) << first.out;
    EXPECT_EQ(SavedPlayer().value("live", -1), 0);

    const ProgramRun again = Play(20);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::vector<std::string> atOnce{"LevelStart", "PlayerDeath", "GameOver"};
    EXPECT_EQ(LevelEvents(again), atOnce) << again.out;
    EXPECT_EQ(SavedPlayer().value("live", -1), 0);
}

// Every death of the hero buzzes briefly while vibration is switched on, and nothing buzzes
// while it is off.
TEST_F(LivesTest, DeathsVibrateOnlyWhileVibrationIsOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        std::filesystem::remove_all(folder.Path() / "data");
        SaveVibration(on);
        const ProgramRun run = Play(40);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        long deaths = 0;
        for (const auto& event : LevelEvents(run)) deaths += event == "PlayerDeath";
        ASSERT_EQ(deaths, 3) << run.out;
        const std::vector<std::string> buzzes(on ? 3 : 0, "vibrate 25");
        EXPECT_EQ(Vibrations(run), buzzes) << run.out;
    }
}

// Level 2's heart gives one heart more at any count below the designers' maximum, and never
// takes hearts away from a player who has more (from the menus' offers).
TEST_F(LivesTest, HeartPickupAddsOneUpToTheMaximumAndNeverLowersTheHearts) {
    nlohmann::json levels;
    std::ifstream(std::string(VONK_ASSETS_DIR) + "/data/levels.json") >> levels;
    const int maximum = levels.at("maximumLives").get<int>();
    ASSERT_GT(maximum, 7 + 1);
    const struct {
        int hearts;
        int expected;
    } cases[] = {
        {0, 1}, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {maximum - 1, maximum}, {maximum, maximum}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hearts);
        std::filesystem::remove_all(folder.Path() / "data");
        SaveHearts(c.hearts);
        // Level 2's own replay, the run cut off after the hero has passed the heart.
        const ProgramRun run = RunVonk(
            "--headless --level 2 --seconds 16 --trace --replay '" + std::string(VONK_ASSETS_DIR) +
                "/levels/level02.replay' --data-dir '" + (folder.Path() / "data").string() + "'",
            folder.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(LevelEvents(run) == std::vector<std::string>{"LevelStart"}) << run.out;
        EXPECT_EQ(SavedPlayer().value("live", -1), c.expected);
    }
}
