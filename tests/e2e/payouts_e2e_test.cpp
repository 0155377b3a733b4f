#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/level_moves.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

// A payout is in the saved game the moment it is paid: a run killed while the reward still
// flies to its counter, or while the counter counts up to it, keeps it.

namespace {

using Json = nlohmann::json;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr const char* kFixed = "--headless --trace --now 2026-12-23T10:00:00";
constexpr const char* kCloseDaily = "1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n";
constexpr const char* kPrize = "MainMenuCanvas/PopupCongratulation/Panel/NoBoxReward/";
constexpr const char* kSkins = "MainMenuCanvas/PopupSkin/Panel/";

/// The game time at the end of the frame that printed the first line starting with prefix,
/// in a run with --trace-frames (each frame's line follows what the frame printed).
std::optional<double> SecondsAt(const ProgramRun& run, const std::string& prefix) {
    long frames = 0;
    for (const auto& line : run.OutLines()) {
        if (line.rfind("frame ", 0) == 0) ++frames;
        if (line.rfind(prefix, 0) == 0) return static_cast<double>(frames + 1) * kFrameSeconds;
    }
    return std::nullopt;
}

/// Level n's moves after its scene opens, then the given lines.
std::string Level(int n, const std::string& then = "") {
    std::string moves = LevelMoves(n);
    double last = 0;
    std::istringstream lines(moves);
    for (std::string line; std::getline(lines, line);) last = std::stod(line);
    std::string after;
    std::istringstream more(then);
    // The lines after the level count from its last move.
    for (std::string line; std::getline(more, line);) {
        const size_t space = line.find(' ');
        after +=
            std::to_string(last + std::stod(line.substr(0, space))) + line.substr(space) + "\n";
    }
    return "wait scene Game Play\n" + moves + after;
}

class PayoutsE2eTest : public testing::Test {
protected:
    /// The data folder of a case: its name, in letters and dashes.
    std::filesystem::path Data(std::string name) const {
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        return folder.Path() / name;
    }
    ProgramRun Run(const std::string& data, const std::string& replay, const std::string& options) {
        const auto file = Data(data).string() + ".replay";
        std::ofstream(file) << replay;
        return RunVonk(std::string(kFixed) + " " + options + " --replay '" + file +
                           "' --data-dir '" + Data(data).string() + "'",
                       folder.Path());
    }
    Json Saved(const std::string& data) {
        const ProgramRun dump =
            RunVonk("prefs dump --data-dir '" + Data(data).string() + "'", folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out);
    }
    /// A player record as earlier play would have saved it.
    void SavePlayer(const std::string& data, int coin) {
        const host::Stores stores = host::OpenStores(Data(data));
        stores.preferences->SetString(
            "PlayerData", "{\"levelUnlock\":1,\"live\":3,\"coin\":" + std::to_string(coin) + "}");
    }
    test::TempFolder folder;
};

}  // namespace

// Main-menu payouts, each killed half a second after it was paid: the hearts of the video
// offer and of the wheel (taken once or doubled), a coin skin's price. Each reward is still
// on its way to its counter then (a heart flies 1.6 s, then the counter counts for 1 s).
// The wheel's prize is the player's from the spin on: killed while the wheel turns or while
// its prize waits to be taken, the run keeps it.
TEST_F(PayoutsE2eTest, AMenuRunKilledAsARewardFliesKeepsIt) {
    const std::string spin = std::string("wait scene Main Menu\n") + kCloseDaily +
                             "2.00 click MainMenuCanvas/BtnSpin\n"
                             "3.00 click MainMenuCanvas/PopupSpinWheel/Panel/BtnSpin\n";
    struct Case {
        const char* name;
        std::string replay;
        const char* options;
        double killAt;  // game seconds from the start; the menu opens in its first frames
        int coinBefore;
        int live;
        int coin;
    };
    const Case cases[] = {
        {"hearts for a video",
         std::string("wait scene Main Menu\n") + kCloseDaily +
             "2.00 click MainMenuCanvas/BtnAdsHeart\n",
         "", 2.5, 0, 5, 0},
        // Seed 6 stops the wheel on its 2-heart sector (a little after 7 s).
        {"the wheel's hearts", spin + "8.50 click " + kPrize + "BtnNoThanks\n", "--seed 6", 9.0, 0,
         5, 0},
        {"the wheel's hearts doubled", spin + "8.50 click " + kPrize + "BtnX2Reward\n", "--seed 6",
         9.0, 0, 7, 0},
        {"the wheel's hearts as it turns", spin, "--seed 6", 5.0, 0, 5, 0},
        // Seed 1 stops on 200 coins.
        {"the wheel's coins on show", spin, "--seed 1", 8.2, 0, 3, 200},
        {"a coin skin's price",
         std::string("wait scene Main Menu\n") + kCloseDaily +
             "2.00 click MainMenuCanvas/BtnSkin\n3.00 click " + kSkins + "Tabs/TglCoin\n" +
             "4.00 click " + kSkins + "Grid/Content/Row0/Cell1\n" + "5.00 click " + kSkins +
             "Info/Coin/BtnUnlock\n",
         "", 5.5, 700, 3, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.coinBefore > 0) SavePlayer(c.name, c.coinBefore);
        char kill[32];
        std::snprintf(kill, sizeof kill, " --kill-at %.2f", c.killAt);
        const ProgramRun run = Run(c.name, c.replay, c.options + std::string(kill));
        EXPECT_NE(run.exitCode, 0) << "killed";
        EXPECT_EQ(run.err.find("a click on"), std::string::npos) << run.err;
        const Json saved = Saved(c.name);
        const Json player = saved.value("PlayerData", Json::object());
        EXPECT_EQ(player.value("live", -1), c.live) << saved.dump();
        EXPECT_EQ(player.value("coin", -1), c.coin) << saved.dump();
    }
    // Seed 4 stops on the skin sector: the drawn skin is unlocked as the wheel starts.
    const ProgramRun turning = Run("the wheel's skin", spin, "--seed 4 --kill-at 5");
    EXPECT_NE(turning.exitCode, 0) << "killed";
    const Json won = Saved("the wheel's skin");
    const int wonId = won.value("SpinWheelEQ", Json::object())
                          .value("equipmentModel", Json::object())
                          .value("id", -1);
    bool unlocked = false;
    for (const Json& skin :
         won.value("RealTimeCostumeData", Json::object()).value("skins", Json::array()))
        if (skin.value("id", -2) == wonId) unlocked = skin.value("isUnlock", false);
    EXPECT_TRUE(unlocked) << won.dump();

    // The skin bought is kept with its price paid.
    bool bought = false;
    const Json saved = Saved("a coin skin's price");
    for (const Json& skin :
         saved.value("RealTimeCostumeData", Json::object()).value("skins", Json::array()))
        if (skin.value("assetName", "") == "hero_forest") bought = skin.value("isUnlock", false);
    EXPECT_TRUE(bought);
}

// In a level the same holds: the hearts of the level's video offer (level 8, taken by a
// jump into it) and a lottery chest's prize (level 2), killed while the counter counts up
// to them (or the chest still opens), are in the saved game as a run that goes on saves
// them.
TEST_F(PayoutsE2eTest, ALevelRunKilledAsItsCounterCountsKeepsThePrize) {
    std::string toTheOffer = "wait scene Game Play\n";
    std::istringstream moves(LevelMoves(8));
    for (std::string line; std::getline(moves, line);)
        if (std::stod(line) < 12) toTheOffer += line + "\n";
    toTheOffer += "12.40 press jump\n12.70 release jump\n13.00 release right\n";
    const std::string chest = Level(2, "5 click GamePlayCanvas/PopupLotery/Panel/Slot1/BtnOpen");
    struct Case {
        const char* name;
        int level;
        std::string replay;
        const char* paid;    // the trace line of the payment
        double killedAfter;  // seconds after that line
    };
    const Case cases[] = {
        {"the level's hearts offer", 8, toTheOffer,
         "analytics ShowRewardAds position=add_heart_game_play", 0.3},
        // The chest opens for 1 s after its video, then shows its prize.
        {"a lottery chest as it opens", 2, chest, "analytics ShowRewardAds position=lottery", 0.3},
        {"a lottery chest as it counts", 2, chest, "analytics ShowRewardAds position=lottery", 1.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string level = " --seed 7 --level " + std::to_string(c.level);
        const std::string whole = std::string(c.name) + " whole";
        const ProgramRun on = Run(whole, c.replay, "--trace-frames" + level);
        ASSERT_EQ(on.exitCode, 0) << on.err;
        const std::optional<double> paid = SecondsAt(on, c.paid);
        ASSERT_TRUE(paid) << "the prize is taken in the whole run";
        char kill[32];
        std::snprintf(kill, sizeof kill, " --kill-at %.3f", *paid + c.killedAfter);
        const ProgramRun killed = Run(c.name, c.replay, kill + level);
        EXPECT_NE(killed.exitCode, 0) << "killed";
        const Json player = Saved(c.name).value("PlayerData", Json::object());
        const Json wholePlayer = Saved(whole).value("PlayerData", Json::object());
        EXPECT_EQ(player.value("live", -1), wholePlayer.value("live", -2)) << player.dump();
        EXPECT_EQ(player.value("coin", -1), wholePlayer.value("coin", -2)) << player.dump();
    }
    EXPECT_EQ(
        Saved("the level's hearts offer").value("PlayerData", Json::object()).value("live", -1),
        3 + 2);
}
