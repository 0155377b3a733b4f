#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

// The program ended at every moment of a finished level's road, from LevelComplete to the
// end of the main menu's coin count, by SIGKILL and by a clean close: whatever moment, the
// saved record holds the unlock and the level's coins once the level is complete, and never
// holds a payment twice.

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kFixed = "--now 2026-12-23T10:00:00 --seed 7";
constexpr int kStartCoins = 100;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Seconds between two moments of the sweep, and moments run at once. A sanitized program
// runs about fifteen times slower: there the grid is sampled every 25th step, each moment
// ended one way only (killed and closed by turns), starting shortly before the level's end
// without looking for it first, so that both builds stay within CI's time.
constexpr double kStepSeconds = kSanitized ? 2.5 : 0.1;
constexpr int kMomentsPerBatch = kSanitized ? 7 : 8;
// From the main menu's opening to the end of its count: 1 s wait, 1 s before the coins
// leave, a 1 s count; a doubling pressed at 0.5 s ends 0.5 s later. With a margin.
constexpr double kMenuCountSeconds = 4.0;
// Runs are mostly waiting on the store's disk writes: more of them than cores.
constexpr unsigned kWorkers = 8;

/// One road: a level finished as the newest, and what follows it to the main menu.
struct Road {
    const char* name;
    int level;
    /// Replay lines after the level's moves (the level's scene is the last one waited for).
    std::string after;
    /// How many times the level's coins the whole road pays (2 more with the doubling).
    int payouts;
};

/// The timed moves of level n's replay, and the time of its last move.
std::string LevelMoves(int level, double& last) {
    char name[32];
    std::snprintf(name, sizeof name, "/levels/level%02d.replay", level);
    std::ifstream in(std::string(VONK_ASSETS_DIR) + name);
    std::string moves, line;
    while (std::getline(in, line)) {
        if (line.rfind("wait ", 0) == 0 || line.empty() || line[0] == '#') continue;
        moves += line + "\n";
        last = std::stod(line);
    }
    return moves;
}

/// Clicks on a popup's button every 3 s for a while after the level's last move: the popup
/// opens some time after the count-down, a click on it while hidden does nothing, and the
/// main menu has opened by the next click.
std::string ClickForAWhile(const std::string& button) {
    std::string lines;
    for (int i = 3; i <= 15; i += 3) lines += "+" + std::to_string(i) + " click " + button + "\n";
    return lines;
}

struct Sample {
    double seconds = 0;
    bool kill = false;
    ProgramRun run;
    Json player;
    bool Finished() const {
        return run.out.find("level-event LevelComplete\n") != std::string::npos;
    }
    /// The main menu came back after the level (the first one precedes it).
    bool BackInMenu() const {
        int menus = 0;
        for (const auto& line : run.OutLines()) menus += line == "scene Main Menu";
        return menus >= 2;
    }
};

class FinishRoadTest : public testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        const Road& road = GetParam();
        double& last = lastMove;
        std::string moves = LevelMoves(road.level, last);
        // Lines written "+N" are timed N seconds after the level's last move.
        std::istringstream after(road.after);
        std::string tail;
        for (std::string line; std::getline(after, line);) {
            if (line.rfind("+", 0) == 0) {
                const auto space = line.find(' ');
                line = std::to_string(last + std::stod(line.substr(1, space - 1))) +
                       line.substr(space);
            }
            tail += line + "\n";
        }
        replay = folder.Write("road.replay", "wait scene Game Play\n" + moves + tail);
        // The level is the newest: finishing it unlocks the next one.
        const host::Stores stores = host::OpenStores(folder / "template");
        stores.preferences->SetString(
            "PlayerData", "{\"levelUnlock\":" + std::to_string(road.level) +
                              ",\"live\":3,\"coin\":" + std::to_string(kStartCoins) + "}");
    }

    /// Plays the road from a copy of the template store and ends it at `seconds`.
    void Run(Sample& sample, int id) const {
        const fs::path dir = folder / ("run" + std::to_string(id));
        fs::create_directories(dir);
        fs::copy(folder / "template", dir / "data", fs::copy_options::recursive);
        char at[32];
        std::snprintf(at, sizeof at, "%.2f", sample.seconds);
        sample.run = RunVonk("--headless --trace " + std::string(kFixed) + " --level " +
                                 std::to_string(GetParam().level) + " --replay '" +
                                 replay.string() + "' --data-dir '" + (dir / "data").string() +
                                 "' " + (sample.kill ? "--kill-at " : "--seconds ") + at,
                             dir);
    }

    /// Runs every sample, several processes at a time, then reads what each one saved.
    void RunAll(std::vector<Sample>& samples) {
        std::atomic<size_t> next{0};
        const int base = runs;
        std::vector<std::thread> workers;
        for (unsigned w = 0; w < kWorkers; ++w)
            workers.emplace_back([&] {
                for (size_t i; (i = next++) < samples.size();)
                    Run(samples[i], base + static_cast<int>(i));
            });
        for (auto& worker : workers) worker.join();
        for (size_t i = 0; i < samples.size(); ++i) {
            const host::Stores stores =
                host::OpenStores(folder / ("run" + std::to_string(base + i)) / "data");
            const std::string text = stores.preferences->GetString("PlayerData", "");
            samples[i].player = text.empty() ? Json::object() : Json::parse(text);
            fs::remove_all(folder / ("run" + std::to_string(base + i)));
        }
        runs += static_cast<int>(samples.size());
    }

    /// Clean closes at these times.
    std::vector<Sample> Probe(const std::vector<double>& times) {
        std::vector<Sample> samples;
        for (double t : times) samples.push_back(Sample{t, false, {}, {}});
        RunAll(samples);
        return samples;
    }

    test::TempFolder folder;
    fs::path replay;
    double lastMove = 0;  ///< the time of the level's last move, in its scene
    int runs = 0;
};

}  // namespace

TEST_P(FinishRoadTest, EndingAtAnyMomentKeepsWhatTheLevelEarnedAndPaysItOnce) {
    const Road& road = GetParam();
    // The whole second before LevelComplete, looked for from a few seconds before the
    // replay's last move (the level starts about a second into the run).
    double before = std::max(0.0, std::floor(lastMove) - (kSanitized ? 2 : 4));
    for (bool found = kSanitized; !found;) {
        ASSERT_LT(before, lastMove + 60) << "the level never completes: " << road.name;
        const std::vector<Sample> probes = Probe({before + 1, before + 2, before + 3, before + 4});
        if (probes.front().Finished() && before > 0) {
            before = std::max(0.0, before - 4);
            continue;
        }
        for (const Sample& s : probes) {
            if (s.Finished()) {
                found = true;
                break;
            }
            before = s.seconds;
        }
    }

    // The sweep, batch after batch, until the main menu's count is over.
    std::vector<Sample> swept;
    double menuAt = -1;
    for (int k = 0; menuAt < 0 || swept.back().seconds < menuAt + kMenuCountSeconds;) {
        std::vector<Sample> batch;
        for (int i = 0; i < kMomentsPerBatch; ++i, ++k)
            for (bool kill : {false, true})
                if (!kSanitized || kill == (k % 2 == 1))
                    batch.push_back(Sample{before + k * kStepSeconds, kill, {}, {}});
        RunAll(batch);
        for (Sample& s : batch) {
            if (menuAt < 0 && s.BackInMenu()) menuAt = s.seconds;
            swept.push_back(std::move(s));
        }
        ASSERT_LT(swept.back().seconds, before + 40)
            << "the main menu never came back after " << road.name << ":\n"
            << swept.back().run.out << swept.back().run.err;
    }

    ASSERT_FALSE(swept.front().Finished()) << "the sweep starts after LevelComplete";

    // What the level earned: the whole road's pay over its number of payouts.
    const Sample& end = swept.back();
    ASSERT_TRUE(end.player.contains("coin")) << end.run.out;
    const int paid = end.player["coin"].get<int>() - kStartCoins;
    ASSERT_GT(paid, 0) << "the replay collects coins";
    ASSERT_EQ(paid % road.payouts, 0) << paid;
    const int earned = paid / road.payouts;
    std::set<int> allowed = {kStartCoins + earned, kStartCoins + paid};

    int killed = 0;
    std::set<double> finished;
    for (const Sample& s : swept) {
        SCOPED_TRACE((s.kill ? "killed at " : "closed at ") + std::to_string(s.seconds));
        // The shell that starts the program reports a death by signal as 128 + its number.
        EXPECT_EQ(s.run.exitCode, s.kill ? 128 + SIGKILL : 0) << s.run.err;
        killed += s.kill;
        const int unlocked = s.player.value("levelUnlock", road.level);
        const int coin = s.player.value("coin", kStartCoins);
        if (!s.Finished()) {
            EXPECT_EQ(unlocked, road.level);
            EXPECT_EQ(coin, kStartCoins);
            continue;
        }
        finished.insert(s.seconds);
        EXPECT_EQ(unlocked, road.level + 1) << s.player.dump();
        EXPECT_TRUE(allowed.count(coin)) << s.player.dump() << ": the level earned " << earned;
    }
    EXPECT_GT(killed, 0);
    // The sweep reached from LevelComplete past the end of the menu's count.
    EXPECT_GT(static_cast<double>(finished.size()) * kStepSeconds, kMenuCountSeconds);
    std::printf("[ sweep    ] %s: %d runs, %d moments after LevelComplete, level earned %d coins\n",
                road.name, static_cast<int>(swept.size()), static_cast<int>(finished.size()),
                earned);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoad, FinishRoadTest,
    testing::Values(
        // The doubling offer taken at once: the count of the level's coins and the doubling
        // overlap.
        Road{"plain", 1, "wait scene Main Menu\n0.50 click MainMenuCanvas/BtnX2Reward\n", 3},
        Road{"lottery", 2, ClickForAWhile("GamePlayCanvas/PopupLotery/Panel/BtnBack"), 1},
        Road{"rescue", 3, ClickForAWhile("GamePlayCanvas/PopupSkinReward/Panel/BtnNoThanks"), 1}),
    [](const testing::TestParamInfo<Road>& road) { return std::string(road.param.name); });
