#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/clock.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kPrize = "MainMenuCanvas/PopupCongratulation/Panel/NoBoxReward/";

/// From the menu of a fresh run: the day's reward closed, the wheel opened, the spin button
/// pressed at 3 s; the spin ends a little after 7 s.
std::string SpinReplay(const std::string& after = "") {
    return "wait scene Main Menu\n"
           "1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n"
           "2.00 click MainMenuCanvas/BtnSpin\n"
           "3.00 click MainMenuCanvas/PopupSpinWheel/Panel/BtnSpin\n" +
           after;
}

class WheelE2eTest : public testing::Test {
protected:
    ProgramRun Run(const std::string& now, const std::string& replay, const std::string& options,
                   const std::string& data = "data") {
        const auto file = folder.Path() / ("r" + std::to_string(++runs) + ".replay");
        std::ofstream(file) << replay;
        return RunVonk("--headless --trace --verbose --seconds 16 --now " + now + " " + options +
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
    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    test::TempFolder folder;
    int runs = 0;
};

std::int64_t Ticks(const std::string& isoNow) { return host::ParseIsoDateTime(isoNow)->Ticks(); }

// The first spin is free and stores its moment; within 24 hours a spin needs a video (none:
// AdsUnavailble, no spin, nothing stored or paid), also exactly 24 hours later; a second
// after that it is free again.
TEST_F(WheelE2eTest, OneFreeSpinInStrictlyMoreThan24Hours) {
    const ProgramRun first = Run("2026-12-23T10:00:00", SpinReplay(), "--seed 1");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(Has(first.err, "fortune wheel stops on sector")) << first.err;
    EXPECT_TRUE(Has(first.out, "\nvibrate ")) << "a prize landing buzzes\n" << first.out;
    const Json afterFirst = Saved();
    const std::string spun = afterFirst.value("LastDateSpun", "");
    ASSERT_FALSE(spun.empty());
    // The press came a few seconds of game time after the start.
    const std::int64_t pressedAfter = std::stoll(spun) - Ticks("2026-12-23T10:00:00");
    EXPECT_GT(pressedAfter, 0);
    EXPECT_LT(pressedAfter, 20 * host::TimeSpan::kTicksPerSecond);

    struct Case {
        const char* name;
        const char* now;  // the same press then comes the same time after this
        bool video;
        bool spins;
        bool free;
    };
    const Case cases[] = {
        {"an hour later, no video", "2026-12-23T11:00:00", false, false, false},
        {"an hour later, a video", "2026-12-23T11:00:00", true, true, false},
        {"exactly 24 hours later, no video", "2026-12-24T10:00:00", false, false, false},
        {"24 hours and a second later", "2026-12-24T10:00:01", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json before = Saved();
        const ProgramRun run = Run(
            c.now, SpinReplay(), std::string("--seed 1") + (c.video ? "" : " --no-rewarded-video"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Has(run.out, "level-event AdsUnavailble"), !c.spins) << run.out;
        EXPECT_EQ(Has(run.err, "fortune wheel stops on sector"), c.spins);
        EXPECT_EQ(Has(run.out, "analytics ShowRewardAds position=watch_ads_spin"),
                  c.spins && !c.free);
        const Json after = Saved();
        EXPECT_EQ(after.value("LastDateSpun", ""), c.free
                                                       ? std::to_string(Ticks(c.now) + pressedAfter)
                                                       : before.value("LastDateSpun", ""));
        // A spin's prize is the player's as the wheel starts, taken or not; no spin, no prize.
        EXPECT_EQ(after.value("PlayerData", Json()) != before.value("PlayerData", Json()), c.spins)
            << after.dump();
    }
}

// Seed 4 stops the first spin on the skin sector: the drawn skin is unlocked and saved at
// once, the popup only offers its claim, and no coins or hearts are paid.
TEST_F(WheelE2eTest, TheSkinSectorUnlocksTheDrawnSkin) {
    const ProgramRun run =
        Run("2026-12-23T10:00:00", SpinReplay("9.00 click " + std::string(kPrize) + "BtnClaim\n"),
            "--seed 4");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(Has(run.err, "fortune wheel stops on sector 3")) << run.err;
    const Json saved = Saved();
    const int won = saved["SpinWheelEQ"]["equipmentModel"].value("id", -1);
    bool unlocked = false;
    for (const Json& skin : saved["RealTimeCostumeData"]["skins"])
        if (skin.value("id", -2) == won) unlocked = skin.value("isUnlock", false);
    EXPECT_TRUE(unlocked) << saved["RealTimeCostumeData"].dump();
    EXPECT_FALSE(saved["SpinWheelEQ"]["equipmentModel"].value("isUnlock", true))
        << "drawn while not owned";
    // A fresh player's record is first saved by a payout: none came.
    EXPECT_FALSE(saved.contains("PlayerData")) << saved.dump();
    EXPECT_FALSE(Has(run.err, "a click on \"BtnClaim\"")) << "the claim was on show";
}

// Seed 1 stops on the 200-coin sector: no thanks pays 200 once, the video pays 400.
TEST_F(WheelE2eTest, ACoinPrizeIsPaidOnceOrDoubled) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "no thanks");
        const std::string data = doubled ? "doubled" : "once";
        const std::string button = doubled ? "BtnX2Reward" : "BtnNoThanks";
        const ProgramRun run = Run("2026-12-23T10:00:00",
                                   SpinReplay("8.50 click " + std::string(kPrize) + button +
                                              "\n9.00 click " + kPrize + button + "\n"),
                                   "--seed 1", data);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(Has(run.err, "fortune wheel stops on sector 2")) << run.err;
        EXPECT_EQ(Saved(data).value("PlayerData", Json::object()).value("coin", -1),
                  doubled ? 400 : 200);
        EXPECT_EQ(Has(run.out, "analytics ShowRewardAds position=x2_reward_spin"), doubled);
    }
}

}  // namespace
