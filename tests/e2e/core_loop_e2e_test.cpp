#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_state/game_constant.h"
#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/level_moves.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kFixed = "--now 2026-12-23T10:00:00 --seed 7";
/// A fresh player's first main menu opens the day's reward; closed unclaimed it stays shut
/// for the rest of the run.
constexpr const char* kCloseDailyReward =
    "2.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n";

/// Level 1's shipped replay without its own wait line, to run after a wait of ours.
std::string LevelOneMoves() { return LevelMoves(1); }

/// Level 2's moves, then Continue on the lottery chests that follow it (pressed a few times, as
/// the popup comes after the gate's count-down).
std::string LevelTwoToItsLottery() {
    std::string moves = LevelMoves(2);
    double last = 0;
    std::istringstream lines(moves);
    for (std::string line; std::getline(lines, line);) last = std::stod(line);
    for (int i = 1; i <= 4; ++i)
        moves += std::to_string(last + 5 * i) + " click GamePlayCanvas/PopupLotery/Panel/BtnBack\n";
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
    ProgramRun Play(const std::string& replay, const std::string& options,
                    const std::string& data = "data", bool inAWindow = false) {
        const auto file = folder.Path() / ("r" + std::to_string(++runs) + ".replay");
        std::ofstream(file) << replay;
        return RunVonk(std::string(inAWindow ? "" : "--headless ") + "--trace " + kFixed + " " +
                           options + " --replay '" + file.string() + "' --data-dir '" +
                           (folder.Path() / data).string() + "'",
                       folder.Path(), inAWindow ? "xvfb-run -a" : "");
    }
    /// A player record as earlier play would have saved it, written before the first run.
    void SavePlayer(int levelUnlock, int live, const std::string& data = "data") {
        const host::Stores stores = host::OpenStores(folder.Path() / data);
        stores.preferences->SetString("PlayerData",
                                      "{\"levelUnlock\":" + std::to_string(levelUnlock) +
                                          ",\"live\":" + std::to_string(live) + ",\"coin\":0}");
    }
    Json Saved(const std::string& record, const std::string& data = "data") {
        const ProgramRun dump = RunVonk(
            "prefs dump --data-dir '" + (folder.Path() / data).string() + "'", folder.Path());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out).value(record, Json::object());
    }
    test::TempFolder folder;
    int runs = 0;
};

/// The replay lines that open the pause popup at `seconds` and press one of its buttons a
/// second later.
std::string PauseThenClick(int seconds, const std::string& button) {
    return std::to_string(seconds) + " click GamePlayCanvas/BtnPause\n" +
           std::to_string(seconds + 1) + " click GamePlayCanvas/PopupPause/Panel/" + button + "\n";
}

/// Seconds between two skips. A level reloads under the same scene name, so a `wait scene
/// Game Play` right after a skip would count at once; the next level's clicks are timed from
/// the first wait instead, past the reload (about 3 s).
constexpr int kSkipEverySeconds = 6;

/// The levels started in a run, as numbered on screen (the analytics count from 0).
std::vector<int> StartedLevels(const ProgramRun& run) {
    std::vector<int> levels;
    for (const auto& line : Lines(run, "analytics LevelStart CurrentLevel="))
        levels.push_back(std::stoi(line.substr(line.find('=') + 1)) + 1);
    return levels;
}

/// How many clicks of the run found the named button hidden.
long HiddenClicks(const ProgramRun& run, const std::string& button) {
    const std::string warning = "a click on \"" + button + "\", which is hidden";
    long count = 0;
    for (auto at = run.err.find(warning); at != std::string::npos;
         at = run.err.find(warning, at + 1))
        ++count;
    return count;
}

/// From a fresh start: Play on the menu, level 1 to its end, back on the menu the doubling
/// offer pressed twice.
std::string FinishLevelOneThenDouble() {
    return "wait scene Main Menu\n" + std::string(kCloseDailyReward) +
           "3.00 click MainMenuCanvas/BtnPlayNow\nwait scene Game Play\n" + LevelOneMoves() +
           "wait scene Main Menu\n5.00 click MainMenuCanvas/BtnX2Reward\n7.00 click "
           "MainMenuCanvas/BtnX2Reward\n";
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

    const ProgramRun noVideo =
        Play(FinishLevelOneThenDouble(), "--seconds 60 --no-rewarded-video", "no-video");
    ASSERT_EQ(noVideo.exitCode, 0) << noVideo.err;
    EXPECT_FALSE(Lines(noVideo, "level-event AdsUnavailble").empty()) << noVideo.out;
    const Json banked = Saved("PlayerData", "no-video");
    EXPECT_EQ(banked.value("levelUnlock", 0), 2);
    const int coins = banked.value("coin", 0);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(tripled, 3 * coins);
}

// Two levels in one run bank what each collected once: the points total the game manager
// keeps for the run starts again at every level, except for coins the menu had no time to
// bank (Play pressed during the coin count), which are banked after the next level.
TEST_F(CoreLoopTest, EachLevelOfARunBanksItsOwnCoinsOnce) {
    const std::string toMenu = "wait scene Main Menu\n" + std::string(kCloseDailyReward) +
                               "3.00 click MainMenuCanvas/BtnPlayNow\nwait scene Game Play\n";
    auto run = [&](const char* playAfter, const std::string& data) {
        const std::string again = std::string("wait scene Main Menu\n") + playAfter +
                                  " click MainMenuCanvas/BtnPlayNow\nwait scene Game Play\n";
        const ProgramRun both = Play(toMenu + LevelOneMoves() + again + LevelTwoToItsLottery() +
                                         "wait scene Main Menu\n3.00 press right\n",
                                     "--seconds 200", data);
        EXPECT_EQ(both.exitCode, 0) << both.err;
        EXPECT_EQ(Lines(both, "scene Main Menu").size(), 3u) << both.out;
        const Json saved = Saved("PlayerData", data);
        EXPECT_EQ(saved.value("levelUnlock", 0), 3);
        return saved.value("coin", 0);
    };
    const int afterTheCount = run("3.00", "data");
    const int duringTheCount = run("0.30", "hurried");

    const ProgramRun first =
        Play(toMenu + LevelOneMoves() + "wait scene Main Menu\n3.00 press right\n", "--seconds 100",
             "first");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const ProgramRun second = Play("wait scene Game Play\n" + LevelTwoToItsLottery() +
                                       "wait scene Main Menu\n3.00 press right\n",
                                   "--level 2 --seconds 100", "second");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const int levelOne = Saved("PlayerData", "first").value("coin", 0);
    const int levelTwo = Saved("PlayerData", "second").value("coin", 0);
    EXPECT_GT(levelOne, 0);
    EXPECT_GT(levelTwo, 0);
    EXPECT_EQ(afterTheCount, levelOne + levelTwo);
    EXPECT_EQ(duringTheCount, levelOne + levelTwo);
}

// Out of hearts: game over, the continue popup, a revive by video at the checkpoint with
// the hearts still at 0, so the next death is game over again.
TEST_F(CoreLoopTest, ReviveAfterGameOverKeepsNoHearts) {
    const std::string runIntoWalker = "wait scene Game Play\n0.50 press right\n";
    ASSERT_EQ(Play(runIntoWalker, "--level 2 --seconds 40").exitCode, 0);
    ASSERT_EQ(Saved("PlayerData").value("live", -1), 0);

    const ProgramRun run =
        Play(runIntoWalker + "9.00 click GamePlayCanvas/PopupContinue/Panel/BtnRevive\n",
             "--level 2 --seconds 25");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> expected{"level-event LevelStart",  "level-event PlayerDeath",
                                            "level-event GameOver",    "level-event Respawn",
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
        "3.00 click GamePlayCanvas/PopupPause/Panel/TglMusic\n6.00 click "
        "GamePlayCanvas/PopupPause/Panel/BtnHome\n",
        "--level 1 --seconds 20 --trace-hero 0.25");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const double atPause = HeroXAt(run, 2.5);
    EXPECT_LT(atPause, 1e8) << run.out;
    EXPECT_EQ(HeroXAt(run, 5.5), atPause) << run.out;
    EXPECT_EQ(Lines(run, "scene ").back(), "scene Main Menu") << run.out;
    EXPECT_EQ(Saved("SettingData").value("isMusic", true), false);
    EXPECT_EQ(Saved("PlayerData").value("coin", 0), 0);
}

// The pause key opens the pause popup as its button does (the hero stands still, the level
// event Pause is raised) and closes it again; under the continue popup it does nothing.
TEST_F(CoreLoopTest, PauseKeyOpensAndClosesThePausePopup) {
    const bool canOpenAWindow = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    for (const bool inAWindow : {false, true}) {
        if (inAWindow && !canOpenAWindow) continue;
        SCOPED_TRACE(inAWindow ? "in a window" : "headless");
        const ProgramRun run = Play(
            "wait scene Game Play\n0.50 press right\n1.50 press pause\n1.60 release pause\n"
            "3.50 press pause\n3.60 release pause\n",
            "--level 1 --seconds 5 --trace-hero 0.25", inAWindow ? "window" : "data", inAWindow);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run, "level-event Pause").size(), 1u) << run.out;
        const double atPause = HeroXAt(run, 2.0);
        EXPECT_LT(atPause, 1e8) << run.out;
        EXPECT_EQ(HeroXAt(run, 3.25), atPause) << run.out;
        EXPECT_GT(HeroXAt(run, 4.75), atPause + 1) << run.out;
    }

    SavePlayer(1, 0);
    const ProgramRun over =
        Play("wait scene Game Play\n0.50 press right\n8.00 press pause\n8.10 release pause\n",
             "--level 2 --seconds 10");
    ASSERT_EQ(over.exitCode, 0) << over.err;
    EXPECT_EQ(Lines(over, "level-event GameOver").size(), 1u) << over.out;
    EXPECT_EQ(Lines(over, "analytics LevelFail").size(), 1u) << over.out;
    EXPECT_TRUE(Lines(over, "level-event Pause").empty()) << over.out;
}

// Each press of the main menu's extra-hearts offer pays its two hearts once, however soon
// after the one before (the first heart's landing must not swallow the second flight).
TEST_F(CoreLoopTest, ExtraHeartsPayEachPressOnceWhateverTheInterval) {
    for (const double interval : {0.1, 0.5, 1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(interval);
        const std::string data = "hearts" + std::to_string(runs);
        const ProgramRun run =
            Play("wait scene Main Menu\n" + std::string(kCloseDailyReward) +
                     "3.00 click MainMenuCanvas/BtnAdsHeart\n" + std::to_string(3 + interval) +
                     " click MainMenuCanvas/BtnAdsHeart\n",
                 "--seconds 12", data);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run, "analytics ShowRewardAds position=add_heart_main_menu").size(), 2u)
            << run.out;
        EXPECT_EQ(Saved("PlayerData", data).value("live", -1), 3 + 2 * GameConstant::HeartReward)
            << run.out;
    }
}

/// The skins the hero was dressed in ("hero wears skin <name>") and the head icons the top
/// bar showed ("head icon <path>"), in order, from a --verbose run's log.
std::vector<std::string> Looks(const ProgramRun& run) {
    std::vector<std::string> looks;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);)
        for (const char* what : {"hero wears skin ", "head icon "})
            if (const auto at = line.find(what); at != std::string::npos)
                looks.push_back(line.substr(at));
    return looks;
}

// The in-level try-skin offer dresses the hero and the top bar's head icon in the offered
// skin for the rest of the level; the next level wears the selected skin again.
TEST_F(CoreLoopTest, TrySkinOfferDressesTheHeroForTheRestOfTheLevel) {
    // Level 7's moves up to the offer, a jump into it, then a skip to level 8.
    std::string moves;
    std::istringstream lines(LevelMoves(7));
    for (std::string line; std::getline(lines, line);)
        if (std::stod(line) < 9.4) moves += line + "\n";
    const ProgramRun run =
        Play("wait scene Game Play\n" + moves + "9.45 press jump\n9.80 release jump\n" +
                 PauseThenClick(12, "BtnSkip"),
             "--level 7 --seconds 20 --verbose");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(Lines(run, "analytics ShowRewardAds position=try_skin_game_play").size(), 1u)
        << run.out;
    EXPECT_EQ(StartedLevels(run), (std::vector<int>{7, 8})) << run.out;
    const std::vector<std::string> looks = Looks(run);
    ASSERT_EQ(looks.size(), 6u) << run.err;
    // Level 7 opens in the selected skin.
    const std::string selected = looks[1].substr(std::string("hero wears skin ").size());
    EXPECT_EQ(looks[0], "head icon Equipment/Skin/ic_head/" + selected);
    // The offer: another skin, on the hero and in the top bar.
    const std::string offered = looks[2].substr(std::string("hero wears skin ").size());
    EXPECT_NE(offered, selected);
    EXPECT_EQ(looks[3], "head icon Equipment/Skin/ic_head/" + offered);
    // Level 8: the selected skin again.
    EXPECT_EQ(looks[4], looks[0]);
    EXPECT_EQ(looks[5], looks[1]);
}

// Replay from the continue popup loads the same level again through the level's go-to-level
// and the loading screen; the hearts stay at 0, so the first death there is game over again.
TEST_F(CoreLoopTest, ReplayAfterGameOverRestartsTheLevelWithNoHearts) {
    SavePlayer(1, 0);
    // Right stays held: the hero runs into the first walker again in the replayed level.
    const ProgramRun run = Play(
        "wait scene Game Play\n0.50 press right\n9.00 click "
        "GamePlayCanvas/PopupContinue/Panel/BtnReplay\n",
        "--level 2 --seconds 22");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> expected{
        "level-event LevelStart", "level-event PlayerDeath", "level-event GameOver",
        "level-event LevelEnd",   "level-event UnPause",     "level-event LoadNextScene",
        "level-event LevelStart", "level-event PlayerDeath", "level-event GameOver"};
    EXPECT_EQ(Lines(run, "level-event "), expected) << run.out;
    EXPECT_EQ(StartedLevels(run), (std::vector<int>{2, 2})) << run.out;
    EXPECT_EQ(Lines(run, "scene Game Play").size(), 2u) << run.out;
    EXPECT_EQ(Lines(run, "analytics LevelFail CurrentLevel=1").size(), 2u) << run.out;
    EXPECT_TRUE(Lines(run, "analytics LevelRevive").empty()) << run.out;
    EXPECT_EQ(Saved("PlayerData").value("live", -1), 0);
}

// A skip by video on the newest level unlocks the next one, saves it and plays it; without
// a video the skip only says so.
TEST_F(CoreLoopTest, SkipOnTheNewestLevelUnlocksAndPlaysTheNext) {
    const std::string skip = "wait scene Game Play\n" + PauseThenClick(1, "BtnSkip");
    const ProgramRun run = Play(skip, "--level 1 --seconds 7");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StartedLevels(run), (std::vector<int>{1, 2})) << run.out;
    EXPECT_EQ(Lines(run, "analytics ShowRewardAds position=skip_level").size(), 1u) << run.out;
    EXPECT_TRUE(Lines(run, "analytics LevelCompleted").empty()) << run.out;
    EXPECT_EQ(Saved("PlayerData").value("levelUnlock", 0), 2);

    const ProgramRun noVideo = Play(skip, "--level 1 --seconds 7 --no-rewarded-video", "no-video");
    ASSERT_EQ(noVideo.exitCode, 0) << noVideo.err;
    EXPECT_EQ(Lines(noVideo, "level-event AdsUnavailble").size(), 1u) << noVideo.out;
    EXPECT_EQ(StartedLevels(noVideo), (std::vector<int>{1})) << noVideo.out;
    EXPECT_TRUE(Lines(noVideo, "analytics ShowRewardAds").empty()) << noVideo.out;
    EXPECT_EQ(Saved("PlayerData", "no-video").value("levelUnlock", 1), 1);
}

// With all 12 levels unlocked, a skip on an older level leads to the newest, not to the next
// one, and a skip there goes back to the menu; neither unlocks anything.
TEST_F(CoreLoopTest, SkipOnAnOlderLevelGoesToTheNewestAndOnTheLastToTheMenu) {
    SavePlayer(12, 3);
    const ProgramRun run = Play("wait scene Game Play\n" + PauseThenClick(1, "BtnSkip") +
                                    PauseThenClick(1 + kSkipEverySeconds, "BtnSkip"),
                                "--level 3 --seconds 14");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(StartedLevels(run), (std::vector<int>{3, 12})) << run.out;
    EXPECT_EQ(Lines(run, "scene ").back(), "scene Main Menu") << run.out;
    EXPECT_EQ(Lines(run, "analytics ShowRewardAds position=skip_level").size(), 2u) << run.out;
    EXPECT_EQ(Saved("PlayerData").value("levelUnlock", 0), 12);
}

// Music and sound switched off in the pause popup stay off at the next start: the mixer
// groups start silent and the popup's switches show them off.
TEST_F(CoreLoopTest, SoundSwitchesSurviveARestart) {
    const std::string pauseThenMusic =
        "wait scene Game Play\n1.00 click GamePlayCanvas/BtnPause\n"
        "2.00 click GamePlayCanvas/PopupPause/Panel/TglMusic\n";
    const ProgramRun first =
        Play(pauseThenMusic + "2.50 click GamePlayCanvas/PopupPause/Panel/TglSound\n",
             "--level 1 --seconds 4");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> switchedOff{"mixer Music 0", "mixer Sound 0", "mixer Music -80",
                                               "mixer Sound -80"};
    EXPECT_EQ(Lines(first, "mixer "), switchedOff) << first.out;
    const Json saved = Saved("SettingData");
    EXPECT_EQ(saved.value("isMusic", true), false);
    EXPECT_EQ(saved.value("isSound", true), false);

    // A click on a switch that showed "on" would switch the music off again.
    const ProgramRun second = Play(pauseThenMusic, "--level 1 --seconds 4");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<std::string> startedOff{"mixer Music -80", "mixer Sound -80",
                                              "mixer Music 0"};
    EXPECT_EQ(Lines(second, "mixer "), startedOff) << second.out;
    const Json again = Saved("SettingData");
    EXPECT_EQ(again.value("isMusic", false), true);
    EXPECT_EQ(again.value("isSound", true), false);
}

// Three skips from level 1 unlock level 4: the next main menu asks for a rating, once; the
// main menu of the next start does not ask again. The popup is seen by its Later button: a
// click on it closes a shown popup and finds a closed one hidden.
TEST_F(CoreLoopTest, RatingPromptShowsOnceAtFourUnlockedLevels) {
    const std::string later = "click MainMenuCanvas/PopupRating/Panel/BtnLater\n";
    std::string replay = "wait scene Game Play\n";
    for (int skip = 0; skip < 3; ++skip)
        replay += PauseThenClick(1 + skip * kSkipEverySeconds, "BtnSkip");
    replay += PauseThenClick(1 + 3 * kSkipEverySeconds, "BtnHome") + "wait scene Main Menu\n3.00 " +
              later + "3.50 " + later;
    const ProgramRun first = Play(replay, "--level 1 --seconds 30");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(StartedLevels(first), (std::vector<int>{1, 2, 3, 4})) << first.out;
    ASSERT_EQ(Lines(first, "scene ").back(), "scene Main Menu") << first.out;
    EXPECT_EQ(Saved("PlayerData").value("levelUnlock", 0), 4);
    EXPECT_EQ(HiddenClicks(first, "BtnLater"), 1) << "shown once, closed by the first click\n"
                                                  << first.err;
    EXPECT_EQ(Saved("Rate"), "ok");

    const ProgramRun second = Play("wait scene Main Menu\n3.00 " + later, "--seconds 4");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(HiddenClicks(second, "BtnLater"), 1) << "not shown again\n" << second.err;
}

TEST_F(CoreLoopTest, TheGroundHoldsStillOnScreenWhileTheHeroHops) {
    // Three plain jumps in place at level 1's start: the hero rises and lands, the view stays.
    const ProgramRun run = Play(
        "wait scene Game Play\n1.00 press jump\n1.30 release jump\n2.20 press jump\n"
        "2.50 release jump\n3.40 press jump\n3.70 release jump\n",
        "--level 1 --seconds 8 --trace-hero 0.05");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto samples = [&run](const std::string& prefix) {
        std::vector<std::pair<double, double>> out;  // (seconds, y)
        for (const auto& line : Lines(run, prefix)) {
            std::istringstream in(line.substr(prefix.size()));
            double t = 0, x = 0, y = 0;
            in >> t >> x >> y;
            out.emplace_back(t, y);
        }
        return out;
    };
    const auto hero = samples("hero ");
    const auto view = samples("camera ");
    ASSERT_EQ(hero.size(), view.size()) << "a camera line follows each hero line";
    ASSERT_GT(hero.size(), 60u);
    // The hero's standing height, from just before the first hop.
    double rest = 0, first = 0, last = 0, top = -1e9;
    for (const auto& [t, y] : hero)
        if (t < 1.0) rest = y;
    for (const auto& [t, y] : hero)
        if (y > rest + 0.1) {
            if (first == 0) first = t;
            last = t;
            top = std::max(top, y);
        }
    ASSERT_GT(top - rest, 2) << "the hops were real jumps";
    double lowest = 1e9, highest = -1e9;
    for (const auto& [t, y] : view)
        if (t >= first - 0.1 && t <= last + 0.3) {
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    EXPECT_LT(highest - lowest, 0.02)
        << "the view rode the hops from " << first << " s to " << last << " s";
}
