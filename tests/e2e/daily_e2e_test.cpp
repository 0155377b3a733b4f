#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/run_program.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kClaim = "MainMenuCanvas/PopupDailyReward/Panel/BtnClaim";

class DailyRewardE2eTest : public testing::Test {
protected:
    /// One start of the game at that local time on the shared data folder, with a replay.
    ProgramRun Start(const std::string& now, const std::string& replay, double seconds = 8,
                     const std::string& options = "", const std::string& data = "data") {
        const auto file = folder.Path() / ("r" + std::to_string(++runs) + ".replay");
        std::ofstream(file) << "wait scene Main Menu\n" << replay;
        // seconds 0: the options bound the run.
        const std::string bound = seconds > 0 ? " --seconds " + std::to_string(seconds) : "";
        return RunVonk("--headless --trace --seed 3 --now " + now + bound + " " + options +
                           " --replay '" + file.string() + "' --data-dir '" +
                           (folder.Path() / data).string() + "'",
                       folder.Path());
    }
    Json Saved(const std::string& data = "data") {
        const ProgramRun dump = RunVonk(
            "prefs dump --data-dir '" + (folder.Path() / data).string() + "'", folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out);
    }
    test::TempFolder folder;
    int runs = 0;
};

// Nine days of one player: each start opens the popup by itself when a day is due and a
// claim pays that day (coins and hearts from assets/data/daily.json); day 1 follows day 7
// and a skipped day; 00:01 after a claim at 23:59 is the next day; a second opening on the
// same day shows the day claimed and pays nothing.
TEST_F(DailyRewardE2eTest, NineDaysOfClaims) {
    struct Day {
        const char* now;
        int paid;  // the day paid, 0: nothing
        int coins;
        int hearts;
    };
    const Day days[] = {
        {"2026-12-01T09:00:00", 1, 100, 0}, {"2026-12-02T23:59:00", 2, 150, 0},
        {"2026-12-03T00:01:00", 3, 0, 1},   {"2026-12-03T18:00:00", 0, 0, 0},
        {"2026-12-04T12:00:00", 4, 250, 0}, {"2026-12-05T12:00:00", 5, 300, 0},
        {"2026-12-06T12:00:00", 6, 0, 2},   {"2026-12-07T12:00:00", 7, 500, 1},
        {"2026-12-08T12:00:00", 1, 100, 0}, {"2026-12-10T12:00:00", 1, 100, 0},
    };
    int coins = 0;
    int hearts = 3;
    int lastDay = 0;
    for (const Day& d : days) {
        SCOPED_TRACE(d.now);
        // The second press comes after the popup has gone: it finds the button hidden.
        const ProgramRun run =
            Start(d.now, std::string("1.00 click ") + kClaim + "\n1.20 click " + kClaim + "\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("a click on \"BtnClaim\", which is hidden"), std::string::npos)
            << "the second press must find no claim";
        const Json saved = Saved();
        coins += d.coins;
        hearts += d.hearts;
        if (d.paid > 0) lastDay = d.paid;
        const Json player = saved.value("PlayerData", Json::object());
        EXPECT_EQ(player.value("coin", -1), coins);
        EXPECT_EQ(player.value("live", -1), hearts);
        EXPECT_EQ(saved.value("last_idx", -1), lastDay);
    }
    EXPECT_EQ(Saved().value("next_time", ""), "12/10/2026 11:59:59 PM");
}

// Closed without claiming, the popup stays shut for the rest of the run; its button opens it
// again with the day still to claim.
TEST_F(DailyRewardE2eTest, ClosingLeavesTheDayToClaimFromTheButton) {
    const ProgramRun run = Start("2026-12-01T09:00:00",
                                 "1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n"
                                 "2.00 click MainMenuCanvas/BtnDailyReward\n"
                                 "3.00 click " +
                                     std::string(kClaim) + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json saved = Saved();
    EXPECT_EQ(saved.value("last_idx", -1), 1);
    EXPECT_EQ(saved["PlayerData"].value("coin", -1), 100);
}

// A run killed while the day's reward is still flying keeps it with the claim: the claim
// and its payout are saved together, never the claim alone. Day 3 pays a heart, day 7 coins
// and a heart (the days before claimed as earlier play would have saved them).
TEST_F(DailyRewardE2eTest, ARunKilledMidFlightKeepsTheClaimedReward) {
    struct Case {
        int day;
        const char* now;
        int coins;
        int hearts;
    };
    for (const Case c :
         {Case{1, "2026-12-01T09:00:00", 100, 3}, Case{3, "2026-12-03T09:00:00", 0, 4},
          Case{7, "2026-12-07T09:00:00", 500, 4}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        const std::string data = "day" + std::to_string(c.day);
        if (c.day > 1) {
            const host::Stores stores = host::OpenStores(folder.Path() / data);
            stores.preferences->SetInt("last_idx", c.day - 1);
            stores.preferences->SetString("next_time",
                                          "12/0" + std::to_string(c.day - 1) + "/2026 11:59:59 PM");
        }
        const ProgramRun run =
            Start(c.now, std::string("1.00 click ") + kClaim + "\n", 0, "--kill-at 1.5", data);
        EXPECT_NE(run.exitCode, 0) << "killed";
        const Json saved = Saved(data);
        EXPECT_EQ(saved.value("last_idx", -1), c.day);
        const Json player = saved.value("PlayerData", Json::object());
        EXPECT_EQ(player.value("coin", -1), c.coins) << saved.dump();
        EXPECT_EQ(player.value("live", -1), c.hearts) << saved.dump();
    }
}

// The day's coins still rise by the hero when the wheel opens: the wheel's popup covers
// them, so its panel looks as it does when nothing was claimed.
TEST_F(DailyRewardE2eTest, CoinsStillRisingLieUnderAPopupOpenedAfterThem) {
    auto shot = [&](const char* firstPress, const std::string& name) {
        const auto file = folder.Path() / (name + ".png");
        const ProgramRun run = Start("2026-12-01T09:00:00",
                                     std::string("1.00 click MainMenuCanvas/PopupDailyReward/"
                                                 "Panel/") +
                                         firstPress + "\n3.00 click MainMenuCanvas/BtnSpin\n",
                                     4, "--screenshot '" + file.string() + "'", name);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return test::ReadShot(file);
    };
    const auto claimed = shot("BtnClaim", "claimed");
    const auto closed = shot("BtnClose", "closed");
    ASSERT_TRUE(claimed && closed);
    // The panel's right half, where the amount rises (1280x720).
    EXPECT_EQ(claimed->Strip(600, 820, 270, 370), closed->Strip(600, 820, 270, 370));
}

}  // namespace
