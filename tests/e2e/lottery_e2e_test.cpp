#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kPopup = "GamePlayCanvas/PopupLotery/Panel/";

/// Level 2's replay moves and the time of its last one.
std::string LevelTwoMoves(double& last) {
    std::ifstream in(std::string(VONK_ASSETS_DIR) + "/levels/level02.replay");
    std::string moves;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("wait ", 0) == 0) continue;
        moves += line + "\n";
        last = std::stod(line);
    }
    return moves;
}

/// One chest's record as the program drew it ("LoteryItem Chest1: coin 50, heart 0").
struct Draw {
    int coin = 0;
    int heart = 0;
};

std::vector<Draw> Draws(const ProgramRun& run) {
    std::vector<Draw> draws;
    const std::regex line(R"(LoteryItem Chest\d: coin (-?\d+), heart (-?\d+))");
    std::istringstream err(run.err);
    for (std::string text; std::getline(err, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            draws.push_back({std::stoi(m[1].str()), std::stoi(m[2].str())});
    }
    return draws;
}

long CountLines(const ProgramRun& run, const std::string& prefix) {
    long n = 0;
    for (const auto& line : run.OutLines()) n += line.rfind(prefix, 0) == 0;
    return n;
}

class LotteryE2E : public testing::Test {
protected:
    /// Level 2 by its replay from a fresh start, then on the chests the given clicks (times
    /// from the level's last move), then the main menu for a few seconds.
    ProgramRun Play(const std::string& data,
                    const std::vector<std::pair<double, std::string>>& clicks,
                    const std::string& options = "") {
        double last = 0;
        std::string replay = "wait scene Game Play\n" + LevelTwoMoves(last);
        for (const auto& [after, button] : clicks)
            replay += std::to_string(last + after) + " click " + kPopup + button + "\n";
        replay += "wait scene Main Menu\n3.00 press right\n";
        const auto file = folder.Path() / (data + ".replay");
        std::ofstream(file) << replay;
        return RunVonk(
            "--headless --verbose --trace --now 2026-12-23T10:00:00 --seed 7 --level 2 " + options +
                " --replay '" + file.string() + "' --data-dir '" + (folder.Path() / data).string() +
                "'",
            folder.Path());
    }
    Json Saved(const std::string& data) {
        const ProgramRun dump = RunVonk(
            "prefs dump --data-dir '" + (folder.Path() / data).string() + "'", folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out).value("PlayerData", Json::object());
    }
    test::TempFolder folder;
};

}  // namespace

// Finishing level 2 reveals three chests; the two opened pay exactly the records they drew
// into the player record (against the same run that opens none), once; Continue, pressed
// while they still pay, leads to the main menu after the payout.
TEST_F(LotteryE2E, OpenedChestsPayTheirDrawnRecordsOnceThenTheMainMenu) {
    const ProgramRun none = Play("none", {{5, "BtnBack"}});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    const ProgramRun opened =
        Play("opened",
             {{5, "Slot1/BtnOpen"}, {5.5, "Slot3/BtnOpen"}, {6, "BtnBack"}, {7, "Slot1/BtnOpen"}});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;

    const std::vector<Draw> draws = Draws(opened);
    ASSERT_EQ(draws.size(), 3u) << "the chests are revealed and draw once each\n" << opened.err;
    const std::vector<Draw> again = Draws(none);
    ASSERT_EQ(again.size(), 3u) << none.err;
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].coin, again[i].coin) << "the same seed draws the same, chest " << i + 1;
        EXPECT_EQ(draws[i].heart, again[i].heart) << "chest " << i + 1;
    }

    const Json before = Saved("none");
    const Json after = Saved("opened");
    EXPECT_EQ(after.value("coin", 0) - before.value("coin", 0), draws[0].coin + draws[2].coin);
    EXPECT_EQ(after.value("live", 0) - before.value("live", 0), draws[0].heart + draws[2].heart);
    EXPECT_EQ(after.value("levelUnlock", 0), before.value("levelUnlock", -1));
    EXPECT_GT(before.value("coin", 0), 0) << "the level's own coins are banked either way";

    for (const ProgramRun* run : {&none, &opened}) {
        const auto lines = run->OutLines();
        std::vector<std::string> scenes;
        for (const auto& line : lines)
            if (line.rfind("scene ", 0) == 0) scenes.push_back(line);
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back(), "scene Main Menu") << run->out;
    }
    EXPECT_EQ(CountLines(opened, "analytics ShowRewardAds position=lottery"), 2) << opened.out;
    EXPECT_EQ(CountLines(none, "analytics ShowRewardAds"), 0) << none.out;
    EXPECT_GE(CountLines(opened, "vibrate "), 1) << "a prize landing buzzes\n" << opened.out;
}

// A player with coins from before opens a chest: the top bar goes on showing the level's
// coins, and the lottery's own counter the player's coins, the chest's prize counted in.
TEST_F(LotteryE2E, TheTopBarKeepsTheLevelsCoinsWhileAChestPays) {
    const auto data = folder.Path() / "rich";
    host::OpenStores(data).preferences->SetString("PlayerData",
                                                  R"({"levelUnlock":2,"live":3,"coin":500})");
    double last = 0;
    std::string replay = "wait scene Game Play\n" + LevelTwoMoves(last);
    // Pressed again should the first press come before the chests are up.
    for (const double after : {6, 9})
        replay += std::to_string(last + after) + " click " + kPopup + "Slot1/BtnOpen\n";
    const auto file = folder.Path() / "rich.replay";
    std::ofstream(file) << replay;
    const auto dump = folder.Path() / "rich-ui.json";
    const ProgramRun run =
        RunVonk("--headless --verbose --now 2026-12-23T10:00:00 --seed 7 --level 2 --replay '" +
                    file.string() + "' --dump-ui '" + dump.string() + "' --data-dir '" +
                    data.string() + "'",
                folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Draw> draws = Draws(run);
    ASSERT_FALSE(draws.empty()) << run.err;
    ASSERT_GT(draws[0].coin, 0) << "the seed's first chest holds coins";
    const int coins = Saved("rich").value("coin", 0);
    const int levelCoins = coins - 500 - draws[0].coin;
    ASSERT_GT(levelCoins, 0) << "the level's coins are banked as it ends\n" << run.err;

    std::ifstream in(dump);
    const Json ui = Json::parse(in, nullptr, false);
    ASSERT_TRUE(ui.is_object());
    auto label = [&ui](const std::string& path) {
        for (const Json& entry : ui.at("labels"))
            if (entry.value("path", "") == path) return entry.value("text", std::string("?"));
        return std::string("(not shown)");
    };
    EXPECT_EQ(label("GamePlayCanvas/TopBar/Coin/TxtCoin"), std::to_string(levelCoins));
    EXPECT_EQ(label("GamePlayCanvas/PopupLotery/Panel/Coins/TxtCoin"), std::to_string(coins));
}

// Without a video the chests stay shut: nothing is paid, the main menu still follows.
TEST_F(LotteryE2E, WithoutAVideoNoChestOpens) {
    const ProgramRun run =
        Play("no-video", {{5, "Slot2/BtnOpen"}, {6, "BtnBack"}}, "--no-rewarded-video");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CountLines(run, "level-event AdsUnavailble"), 1) << run.out;
    EXPECT_EQ(CountLines(run, "analytics ShowRewardAds"), 0) << run.out;
    EXPECT_EQ(CountLines(run, "scene Main Menu"), 2) << run.out;
    const Json saved = Saved("no-video");
    const ProgramRun plain = Play("plain", {{6, "BtnBack"}});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(saved, Saved("plain"));
}
