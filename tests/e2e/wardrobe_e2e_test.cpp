#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/level_moves.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kFixed = "--now 2026-12-23T10:00:00 --seed 7";
const std::string kPopup = "MainMenuCanvas/PopupSkin/Panel/";
const std::string kInfo = kPopup + "Info/";
/// The main menu, once its daily reward (which a fresh player's first menu opens) is closed.
const std::string kMenu =
    "wait scene Main Menu\n2.0 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n";

/// Level n's moves, then clicks on a button of the popup that follows the level, a few
/// times, as it comes after the cage's count-down.
std::string LevelThenClick(int level, const std::string& button) {
    std::string moves = LevelMoves(level);
    double last = 0;
    std::istringstream lines(moves);
    for (std::string line; std::getline(lines, line);) last = std::stod(line);
    for (int i = 1; i <= 5; ++i) moves += std::to_string(last + 3 * i) + " click " + button + "\n";
    return moves;
}

/// Replay lines clicking the paths in turn, a second apart from `from` seconds.
std::string Clicks(const std::vector<std::string>& paths, double from = 3) {
    std::string lines;
    for (const auto& path : paths) {
        lines += std::to_string(from) + " click " + path + "\n";
        from += 1;
    }
    return lines;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

/// The mean colour of a rectangle of a PNG file.
Rgb MeanColour(const std::filesystem::path& file, int x0, int y0, int w, int h) {
    Rgb mean;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return mean;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return mean;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto* p =
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            mean.r += p[0];
            mean.g += p[1];
            mean.b += p[2];
        }
    SDL_FreeSurface(rgba);
    const double n = static_cast<double>(w) * h;
    return {mean.r / n, mean.g / n, mean.b / n};
}

double Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class WardrobeE2eTest : public testing::Test {
protected:
    ProgramRun Play(const std::string& replay, const std::string& options,
                    const std::string& data = "data") {
        const auto file = folder.Path() / ("r" + std::to_string(++runs) + ".replay");
        std::ofstream(file) << replay;
        return RunVonk("--headless --trace " + std::string(kFixed) + " " + options + " --replay '" +
                           file.string() + "' --data-dir '" + (folder.Path() / data).string() + "'",
                       folder.Path());
    }
    /// A player record as earlier play would have saved it, written before the first run.
    void SavePlayer(int levelUnlock, int coin, const std::string& data = "data") {
        const host::Stores stores = host::OpenStores(folder.Path() / data);
        stores.preferences->SetString("PlayerData",
                                      "{\"levelUnlock\":" + std::to_string(levelUnlock) +
                                          ",\"live\":3,\"coin\":" + std::to_string(coin) + "}");
    }
    Json Dump(const std::string& data = "data") {
        const ProgramRun dump = RunVonk(
            "prefs dump --data-dir '" + (folder.Path() / data).string() + "'", folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out, nullptr, false);
    }
    /// The saved skin of that asset name.
    Json SavedSkin(const std::string& assetName, const std::string& data = "data") {
        const Json saved = Dump(data);
        for (const auto& skin : saved["RealTimeCostumeData"]["skins"])
            if (skin.value("assetName", "") == assetName) return skin;
        return Json::object();
    }
    static bool Has(const ProgramRun& run, const std::string& line) {
        for (const auto& l : run.OutLines())
            if (l == line) return true;
        return false;
    }
    static int CountPrefix(const ProgramRun& run, const std::string& prefix) {
        int count = 0;
        for (const auto& l : run.OutLines()) count += l.rfind(prefix, 0) == 0;
        return count;
    }
    /// Whether a click of the run found the object of that name hidden.
    static bool ClickedHidden(const ProgramRun& run, const std::string& name) {
        return run.err.find("a click on \"" + name + "\", which is hidden") != std::string::npos;
    }

    test::TempFolder folder;
    int runs = 0;
};

}  // namespace

// Exactly the price of the first coin skin buys it (worn at once, coins 0, "Buy_Skin" of
// type Coin); one coin fewer buys nothing and logs nothing.
TEST_F(WardrobeE2eTest, UnlockBuysACoinSkinForExactlyItsPrice) {
    const std::string buy =
        kMenu + Clicks({"MainMenuCanvas/BtnSkin", kPopup + "Tabs/TglCoin",
                        kPopup + "Grid/Content/Row0/Cell1", kInfo + "Coin/BtnUnlock"});
    SavePlayer(1, 500, "exact");
    const ProgramRun exact = Play(buy, "--seconds 10", "exact");
    ASSERT_EQ(exact.exitCode, 0) << exact.err;
    EXPECT_TRUE(Has(exact, "analytics Buy_Skin skin=hero_forest level=1 type=Coin")) << exact.out;
    const Json saved = Dump("exact");
    EXPECT_EQ(saved["PlayerData"].value("coin", -1), 0);
    const Json& skins = saved["RealTimeCostumeData"]["skins"];
    ASSERT_GE(skins.size(), 2u);
    EXPECT_EQ(skins[1].value("assetName", ""), "hero_forest");
    EXPECT_TRUE(skins[1].value("isUnlock", false));
    EXPECT_TRUE(skins[1].value("isUse", false));
    EXPECT_FALSE(skins[0].value("isUse", true));

    // One coin short, the button stands greyed out: the tap reaches no button at all.
    SavePlayer(1, 499, "short");
    const ProgramRun shortOfOne = Play(buy, "--seconds 10", "short");
    ASSERT_EQ(shortOfOne.exitCode, 0) << shortOfOne.err;
    EXPECT_NE(shortOfOne.err.find("Coin/BtnUnlock\" reached no button"), std::string::npos)
        << shortOfOne.err;
    EXPECT_EQ(exact.err.find("reached no button"), std::string::npos) << exact.err;
    EXPECT_EQ(CountPrefix(shortOfOne, "analytics Buy_Skin"), 0) << shortOfOne.out;
    EXPECT_EQ(Dump("short")["PlayerData"].value("coin", -1), 499);
    EXPECT_FALSE(SavedSkin("hero_forest", "short").value("isUnlock", true));
}

// The starting skin shares the Coin tab: after buying another skin the player can pick it
// there and wear it again.
TEST_F(WardrobeE2eTest, StartingSkinCanBeWornAgainAfterBuyingAnother) {
    const std::string cells = kPopup + "Grid/Content/Row0/";
    SavePlayer(1, 500);
    const ProgramRun run =
        Play(kMenu + Clicks({"MainMenuCanvas/BtnSkin", kPopup + "Tabs/TglCoin", cells + "Cell1",
                             kInfo + "Coin/BtnUnlock", cells + "Cell0", kInfo + "Coin/BtnSelect"}),
             "--seconds 12");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(ClickedHidden(run, "BtnSelect")) << run.err;
    EXPECT_EQ(run.err.find("not interactable"), std::string::npos) << run.err;
    const Json saved = Dump();
    const Json& skins = saved["RealTimeCostumeData"]["skins"];
    ASSERT_GE(skins.size(), 2u);
    EXPECT_EQ(skins[0].value("assetName", ""), "hero_classic");
    EXPECT_TRUE(skins[0].value("isUse", false));
    EXPECT_TRUE(skins[1].value("isUnlock", false));
    EXPECT_FALSE(skins[1].value("isUse", true));
}

// The skin worn and the weapon wielded show "Selected" as a state: a tap on it reaches no
// button and announces nothing.
TEST_F(WardrobeE2eTest, TheWornItemsButtonTakesNoTap) {
    const std::string cell0 = kPopup + "Grid/Content/Row0/Cell0";
    const ProgramRun run =
        Play(kMenu + Clicks({"MainMenuCanvas/BtnSkin", kPopup + "Tabs/TglCoin", cell0,
                             kInfo + "Coin/BtnSelect", kPopup + "Tabs/TglWeapon", cell0,
                             kInfo + "Weapon/BtnSelect"}),
             "--seconds 12");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Both taps, the skin's and the weapon's.
    const std::string inert =
        "a click on \"BtnSelect\" reached \"BtnSelect\", which is not interactable";
    int taps = 0;
    for (size_t at = run.err.find(inert); at != std::string::npos; at = run.err.find(inert, at + 1))
        ++taps;
    EXPECT_EQ(taps, 2) << run.err;
    EXPECT_FALSE(ClickedHidden(run, "BtnSelect")) << run.err;
    EXPECT_FALSE(Has(run, "level-event ChangeSkin")) << run.out;
}

// Level 3 ends at its opened cage with the new-skin reward: Claim owns the rescued skin and
// the worn skin stays worn. Declining instead puts it on offer: the wardrobe's Rescue tab
// then shows only Get, and Get without a video raises AdsUnavailble and changes nothing.
TEST_F(WardrobeE2eTest, RescuedSkinIsClaimedOrLeftOnOfferForTheWardrobe) {
    const std::string claim = "GamePlayCanvas/PopupSkinReward/Panel/BtnClaim";
    const ProgramRun claimed = Play("wait scene Game Play\n" + LevelThenClick(3, claim),
                                    "--level 3 --seconds 60", "claim");
    ASSERT_EQ(claimed.exitCode, 0) << claimed.err;
    EXPECT_TRUE(Has(claimed, "analytics ShowRewardAds position=get_skin_reward")) << claimed.out;
    EXPECT_TRUE(SavedSkin("captive_miner", "claim").value("isUnlock", false));
    EXPECT_FALSE(SavedSkin("captive_miner", "claim").value("isUse", true));
    EXPECT_TRUE(SavedSkin("hero_classic", "claim").value("isUse", false));

    const std::string noThanks = "GamePlayCanvas/PopupSkinReward/Panel/BtnNoThanks";
    const std::string rescue = kInfo + "Rescue/";
    const ProgramRun declined =
        Play("wait scene Game Play\n" + LevelThenClick(3, noThanks) + kMenu +
                 Clicks({"MainMenuCanvas/BtnSkin", rescue + "BtnTry", rescue + "BtnSelect",
                         rescue + "BtnGet"},
                        4),
             "--level 3 --seconds 75 --no-rewarded-video", "decline");
    ASSERT_EQ(declined.exitCode, 0) << declined.err;
    EXPECT_TRUE(ClickedHidden(declined, "BtnTry")) << declined.err;
    EXPECT_TRUE(ClickedHidden(declined, "BtnSelect")) << declined.err;
    EXPECT_FALSE(ClickedHidden(declined, "BtnGet")) << declined.err;
    EXPECT_TRUE(Has(declined, "level-event AdsUnavailble")) << declined.out;
    const Json skin = SavedSkin("captive_miner", "decline");
    EXPECT_TRUE(skin.value("Get", false));
    EXPECT_FALSE(skin.value("isUnlock", true));
    EXPECT_EQ(CountPrefix(declined, "analytics Buy_Skin"), 0);
}

// Select on a weapon announces ChangeSkin and the menu's hero then holds it; the choice is
// saved.
TEST_F(WardrobeE2eTest, SelectingAnOwnedWeaponMakesTheMenuHeroHoldIt) {
    for (const char* data : {"plain", "select"}) {
        // An earlier wheel prize: the axe is owned.
        const host::Stores stores = host::OpenStores(folder.Path() / data);
        stores.preferences->SetString(
            "WeaponData",
            R"({"weapons":[{"id":0,"isUnlock":true,"isUse":true},{"id":1,"isUnlock":true,"isUse":false}]})");
    }
    const std::string open = kMenu + Clicks({"MainMenuCanvas/BtnSkin", kPopup + "Tabs/TglWeapon",
                                             kPopup + "Grid/Content/Row0/Cell1"});
    const std::string select = Clicks({kInfo + "Weapon/BtnSelect", kPopup + "BtnClose"}, 6);
    const std::string close = Clicks({kPopup + "BtnClose"}, 7);
    const auto shot = [this](const char* name) {
        return " --resolution 1920x1080 --screenshot '" + (folder.Path() / name).string() + "'";
    };
    const ProgramRun plain = Play(open + close, "--seconds 10" + shot("plain.png"), "plain");
    const ProgramRun run = Play(open + select, "--seconds 10" + shot("select.png"), "select");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_TRUE(Has(run, "level-event ChangeSkin")) << run.out;
    EXPECT_FALSE(Has(plain, "level-event ChangeSkin")) << plain.out;
    const Json weapons = Dump("select")["WeaponData"]["weapons"];
    ASSERT_GE(weapons.size(), 2u);
    EXPECT_FALSE(weapons[0].value("isUse", true));
    EXPECT_TRUE(weapons[1].value("isUse", false));
    // The blade in the hero's hand, beside his body.
    const Rgb before = MeanColour(folder.Path() / "plain.png", 660, 680, 120, 120);
    const Rgb after = MeanColour(folder.Path() / "select.png", 660, 680, 120, 120);
    EXPECT_GT(Distance(before, after), 8) << "the menu's hero still holds the same weapon";
}

// A trial by video dresses the next level's hero (the level's picture shows it) and the
// level after it wears the selected skin and weapon again; the tables stay as they were.
TEST_F(WardrobeE2eTest, TrialsLastOneLevel) {
    struct Trial {
        const char* name;
        std::string tab, cell, tryButton;
        int x, y, w, h;  // where level 1's picture shows it: the hero, or his blade
    };
    const Trial trials[] = {
        {"skin", "TglPremium", "Row0/Cell0", "Premium/BtnTry", 160, 550, 125, 175},
        {"weapon", "TglWeapon", "Row0/Cell1", "Weapon/BtnTry", 220, 618, 106, 86}};
    const std::string replayLevel =
        "wait scene Game Play\n1.0 click GamePlayCanvas/BtnPause\n"
        "2.0 click GamePlayCanvas/PopupPause/Panel/BtnReplay\n";
    const auto shot = [this](const std::string& name) {
        return " --resolution 1920x1080 --screenshot '" + (folder.Path() / name).string() + "'";
    };
    auto menu = [](const Trial& t, const std::string& last) {
        return kMenu + Clicks({"MainMenuCanvas/BtnSkin", kPopup + "Tabs/" + t.tab,
                               kPopup + "Grid/Content/" + t.cell, last});
    };
    // Level 1 starts at the same moment in every run: the pictures are of the same instant.
    const ProgramRun plain = Play(
        kMenu +
            Clicks({"MainMenuCanvas/BtnSkin", kPopup + "BtnClose", "MainMenuCanvas/BtnPlayNow"}, 4),
        "--seconds 12" + shot("plain.png"), "plain");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    for (const Trial& t : trials) {
        // The hero standing at the start of level 1, as the screen shows him.
        const auto hero = [this, &t](const std::string& name) {
            return MeanColour(folder.Path() / name, t.x, t.y, t.w, t.h);
        };
        const std::string n = t.name;
        const ProgramRun trial = Play(menu(t, kInfo + t.tryButton),
                                      "--seconds 12" + shot(n + "-trial.png"), n + "-trial");
        ASSERT_EQ(trial.exitCode, 0) << trial.err;
        EXPECT_TRUE(Has(trial, std::string("analytics ShowRewardAds position=") +
                                   (n == "skin" ? "try_skin_ui_skin" : "try_woeapon_ui_skin")))
            << trial.out;
        EXPECT_GT(Distance(hero(n + "-trial.png"), hero("plain.png")), 8) << n;
        const ProgramRun after = Play(menu(t, kInfo + t.tryButton) + replayLevel,
                                      "--seconds 17" + shot(n + "-after.png"), n + "-after");
        ASSERT_EQ(after.exitCode, 0) << after.err;
        EXPECT_EQ(CountPrefix(after, "analytics LevelStart"), 2) << after.out;
        EXPECT_LT(Distance(hero(n + "-after.png"), hero("plain.png")), 3) << n;
        const Json saved = Dump(n + "-after");
        EXPECT_FALSE(saved.contains("Try Skin") || saved.contains("Try Weapon")) << saved.dump();
        EXPECT_TRUE(SavedSkin("hero_classic", n + "-after").value("isUse", false));
        EXPECT_FALSE(SavedSkin("knight_gold", n + "-after").value("isUnlock", true));
    }
}
