#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/preferences_factory.h"
#include "host/platform/tamper_resistant_store.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kCloseDailyReward =
    "1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n";

std::string Card(int n, const std::string& button) {
    return "MainMenuCanvas/PopupGift/Panel/Cards/GiftItem" + std::to_string(n) + "/" + button;
}

long CountLines(const ProgramRun& run, const std::string& prefix) {
    long n = 0;
    for (const auto& line : run.OutLines()) n += line.rfind(prefix, 0) == 0;
    return n;
}

/// How many clicks of the run found the named button hidden.
long HiddenClicks(const ProgramRun& run, const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string warning = "a click on \"" + name + "\", which is hidden";
    long count = 0;
    for (auto at = run.err.find(warning); at != std::string::npos;
         at = run.err.find(warning, at + 1))
        ++count;
    return count;
}

class GiftsE2E : public testing::Test {
protected:
    /// The main menu, the day's reward (which opens by itself) closed, Gifts pressed at 2 s,
    /// then the lines (times from the menu's start).
    ProgramRun Play(const std::string& lines) {
        const auto file = folder.Path() / ("r" + std::to_string(++runs) + ".replay");
        std::ofstream(file) << "wait scene Main Menu\n"
                            << kCloseDailyReward << "2.00 click MainMenuCanvas/BtnGift\n"
                            << lines;
        return RunVonk("--headless --trace --now 2026-12-23T10:00:00 --seed 7 --replay '" +
                           file.string() + "' --data-dir '" + Data() + "'",
                       folder.Path());
    }
    std::string Data() const { return (folder.Path() / "data").string(); }
    Json Saved() {
        const ProgramRun dump = RunVonk("prefs dump --data-dir '" + Data() + "'", folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out);
    }
    int VideoCounter() {
        const host::Stores stores = host::OpenStores(folder.Path() / "data");
        return stores.tamperResistant->GetInt("adsCount", -1);
    }
    test::TempFolder folder;
    int runs = 0;
};

std::vector<int> GiftIds(const Json& saved) {
    std::vector<int> ids;
    for (const auto& gift : saved["GiftData"]["giftModels"]) ids.push_back(gift.value("id", -1));
    return ids;
}

bool Owned(const Json& saved, int id) {
    for (const auto& skin : saved["RealTimeCostumeData"]["skins"])
        if (skin.value("id", -1) == id) return skin.value("isUnlock", false);
    return false;
}

}  // namespace

// A fresh player is offered the first premium skin and the first four coin skins; ten
// videos make the coin gifts available, taking one owns its skin, the counter starts again
// and the other gifts are back to collecting; the set stays across a restart.
TEST_F(GiftsE2E, TakingAFullGiftOwnsItsSkinAndStartsTheCounterAgain) {
    std::string lines;
    for (int i = 0; i < 10; ++i)
        lines += std::to_string(3.0 + 0.2 * i) + " click " + Card(2, "BtnWatchAds") + "\n";
    lines += "5.50 click " + Card(3, "BtnWatchAds") + "\n";  // hidden: already available
    lines += "6.00 click " + Card(2, "BtnUnLock") + "\n";
    lines += "6.50 click " + Card(3, "BtnUnLock") + "\n";  // hidden: collecting again
    const ProgramRun first = Play(lines);
    ASSERT_EQ(first.exitCode, 0) << first.err;

    const Json saved = Saved();
    // P1 is knight_gold (id 7); C1..C4 are ids 1..4 of the skin table.
    EXPECT_EQ(GiftIds(saved), (std::vector<int>{7, 1, 2, 3, 4}));
    EXPECT_TRUE(Owned(saved, 1));
    for (int id : {7, 2, 3, 4}) EXPECT_FALSE(Owned(saved, id)) << id;
    EXPECT_TRUE(saved["GiftData"]["giftModels"][1].value("isUnlock", false));
    EXPECT_EQ(VideoCounter(), 0);
    EXPECT_EQ(CountLines(first, "analytics ShowRewardAds position=watch_ads_gifts"), 10);
    EXPECT_EQ(CountLines(first, "analytics Buy_Skin skin=hero_forest level=1 type=Gift_Ads"), 1)
        << first.out;
    EXPECT_EQ(HiddenClicks(first, Card(3, "BtnWatchAds")), 1) << first.err;
    EXPECT_EQ(HiddenClicks(first, Card(3, "BtnUnLock")), 1) << first.err;

    // Next start: the same set (C1 now owned), a video counts from 0.
    const ProgramRun second = Play("3.00 click " + Card(4, "BtnWatchAds") + "\n3.50 click " +
                                   Card(2, "BtnUnLock") + "\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(GiftIds(Saved()), (std::vector<int>{7, 1, 2, 3, 4}));
    EXPECT_EQ(VideoCounter(), 1);
    EXPECT_EQ(CountLines(second, "analytics Buy_Skin"), 0) << "an owned gift gives nothing";
}

// Without a video the counter stays.
TEST_F(GiftsE2E, NoVideoCountsNothing) {
    const auto file = folder.Path() / "offline.replay";
    std::ofstream(file) << "wait scene Main Menu\n"
                        << kCloseDailyReward << "2.00 click MainMenuCanvas/BtnGift\n3.00 click "
                        << Card(1, "BtnWatchAds") << "\n";
    const ProgramRun run = RunVonk(
        "--headless --trace --offline --replay '" + file.string() + "' --data-dir '" + Data() + "'",
        folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CountLines(run, "level-event AdsUnavailble"), 1) << run.out;
    EXPECT_EQ(VideoCounter(), -1) << "never written";
}
