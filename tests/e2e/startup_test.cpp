/*
 * Runs the built program as a separate process on a temporary data folder and judges it from
 * outside, by its exit code, its trace on standard output, its messages on standard error and what
 * it saved. Saved state is read back by starting the program again with its "prefs dump" and
 * "notifications" commands on the same folder, so only what reached the disk counts. Runs within
 * one test share that folder, which makes their order matter: the second-start test needs the
 * tables the first start wrote.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/player_prefs.h"
#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

using Json = nlohmann::ordered_json;

namespace {

// Expected dates below are worked out from this moment: the first login reads 12/23/2026 and the
// reminders fall whole days later. Change it and those have to change too.
constexpr const char* kNow = "--now 2026-12-23T10:00:00";

// GoogleTest builds a new fixture for each test, so saved data passes between the runs of one test
// but not between tests.
class StartupTest : public testing::Test {
protected:
    std::string DataDir() const { return "--data-dir '" + (folder.Path() / "data").string() + "'"; }
    ProgramRun Run(const std::string& args) { return RunVonk(args, folder.Path()); }
    // EXPECT is used because ASSERT needs a function returning void. After a failed dump the parse
    // still runs, and throws if the output is no JSON.
    Json Prefs() {
        const ProgramRun dump = Run("prefs dump " + DataDir());
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return Json::parse(dump.out);
    }
    // The command prints one JSON value a line, so each line is parsed alone; no output gives an
    // empty list.
    std::vector<Json> Notifications() {
        const ProgramRun run = Run("notifications " + DataDir());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<Json> lines;
        for (const auto& line : run.OutLines()) lines.push_back(Json::parse(line));
        return lines;
    }
    // The expected skins come from the design file itself, so editing that table needs no change
    // here.
    static Json DesignSkins() {
        std::ifstream in(std::string(VONK_ASSETS_DIR) + "/data/skins.json");
        return Json::parse(in)["skins"];
    }

    test::TempFolder folder;
};

}  // namespace

TEST_F(StartupTest, FirstStartReachesTheMainMenuAndSavesTheTables) {
    const ProgramRun run =
        Run(std::string("--headless --seconds 4 --trace ") + kNow + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = run.OutLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "scene Main Menu"), lines.end()) << run.out;

    const Json prefs = Prefs();
    const Json design = DesignSkins();
    const Json& skins = prefs["RealTimeCostumeData"]["skins"];
    // Equal sizes are required first, as the loop indexes both arrays. The ordered JSON type also
    // compares the order of the keys within a skin.
    ASSERT_EQ(skins.size(), design.size());
    for (size_t i = 0; i < design.size(); ++i) EXPECT_EQ(skins[i], design[i]) << "skin " << i;
    EXPECT_TRUE(prefs.contains("WeaponData"));
    EXPECT_EQ(prefs["FirstLogin"], "12/23/2026");
    EXPECT_EQ(prefs["First_Local_Push"], 1);
    // Starting up and idling in the menu saves no player record.
    EXPECT_FALSE(prefs.contains("PlayerData"));

    const auto reminders = Notifications();
    // Stops the test on another count, because the loop below indexes two arrays of six.
    ASSERT_EQ(reminders.size(), 6u);
    const char* titles[] = {"Hurry up !", "Help me !!!", "Buzz!", "Buzz!", "Buzz!", "Buzz!"};
    // These are 1, 3, 5, 7, 15 and 30 days after the start, each two seconds past ten. Scheduling
    // at another moment of the start-up would shift all six.
    const char* dues[] = {"2026-12-24 10:00:02", "2026-12-26 10:00:02", "2026-12-28 10:00:02",
                          "2026-12-30 10:00:02", "2027-01-07 10:00:02", "2027-01-22 10:00:02"};
    for (size_t i = 0; i < reminders.size(); ++i) {
        EXPECT_EQ(reminders[i]["title"], titles[i]);
        EXPECT_EQ(reminders[i]["due"], dues[i]);
    }
}

TEST_F(StartupTest, SecondStartKeepsOwnershipAndSchedulesNothingAgain) {
    ASSERT_EQ(Run(std::string("--headless --seconds 3 ") + kNow + " " + DataDir()).exitCode, 0);
    {
        // The player owns the sixth skin, as a purchase would have saved it.
        host::Stores stores = host::OpenStores(folder.Path() / "data");
        // The store holds the table as JSON text under one key, so it is parsed, changed and
        // written back whole. The block closes the stores before the next process opens the
        // folder.
        Json table = Json::parse(stores.preferences->GetString("RealTimeCostumeData"));
        table["skins"][5]["isUnlock"] = true;
        stores.preferences->SetString("RealTimeCostumeData", table.dump());
    }
    const auto before = Notifications();
    // This is 23 hours after the first start and still an hour before the first reminder is due at
    // 10:00:02, so the list should be exactly as it was.
    const ProgramRun second = Run("--headless --seconds 3 --now 2026-12-24T09:00:00 " + DataDir());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err.find("Duplicate SingletonPersistent"), std::string::npos) << second.err;
    EXPECT_TRUE(Prefs()["RealTimeCostumeData"]["skins"][5]["isUnlock"].get<bool>());
    EXPECT_EQ(Notifications(), before);
}

TEST_F(StartupTest, LevelOptionGoesThroughTheMenuToTheLevel) {
    const ProgramRun run = Run("--headless --seconds 5 --level 3 --trace " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = run.OutLines();
    const auto menu = std::find(lines.begin(), lines.end(), "scene Main Menu");
    ASSERT_NE(menu, lines.end()) << run.out;
    // Searching from the menu's line, not from the beginning, proves the order: a level entered
    // before the menu would not count.
    EXPECT_NE(std::find(menu, lines.end(), "scene Game Play"), lines.end()) << run.out;
}

TEST_F(StartupTest, WrongOptionsPrintOneLineAndExitWithTwo) {
    const char* cases[] = {"--bogus",
                           "--seconds abc",
                           "--seconds -1",
                           "--now yesterday",
                           "--seed x",
                           "prefs",
                           "notifications --frobnicate",
                           "--headless --level 13",
                           "--headless --level zero"};
    // The data folder added to each case is a usable one, leaving the listed words as the reason
    // for the refusal.
    for (const char* args : cases) {
        const ProgramRun run = Run(std::string(args) + " " + DataDir());
        EXPECT_EQ(run.exitCode, 2) << args;
        // Counting line ends catches both a silent exit (0) and a longer usage text (2 or more).
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
    }
}

TEST_F(StartupTest, UnwritableDataFolderStopsAnExplicitChoiceAndOnlyWarnsOnTheDefault) {
    // A plain file stands where a parent folder is needed, so creating "data" below it fails even
    // for a user whom permissions would not stop.
    std::ofstream(folder.Path() / "afile") << "x";
    const std::string unusable = (folder.Path() / "afile" / "data").string();
    // Asked for by name: refused before anything runs, in one line.
    const ProgramRun asked = Run("--headless --seconds 3 --trace --data-dir '" + unusable + "'");
    EXPECT_EQ(asked.exitCode, 2) << asked.err;
    // Tracing is on, so empty output shows that no scene was reached before the refusal.
    EXPECT_EQ(asked.out, "");
    EXPECT_EQ(asked.err, "vonk: --data-dir: " + unusable + " cannot be created or written\n");

    // The default folder: the game still starts, says so once in the log and once on screen.
    const std::string command = "env XDG_DATA_HOME='" + unusable + "' HOME='" + unusable + "' ";
    const ProgramRun run = RunVonk("--headless --seconds 3 --trace", folder.Path(), command);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("scene Main Menu"), std::string::npos);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("afile"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("notice Progress cannot be saved: the data folder "), std::string::npos)
        << run.out;
}

// The frame trace: one line per frame played, in order, each naming the scene active at its
// end, beside the other trace lines.
TEST_F(StartupTest, FrameTraceHasOneLineAFrameWithItsTimesAndScene) {
    const ProgramRun run =
        Run(std::string("--headless --seconds 2 --trace --trace-frames ") + kNow + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    long long expected = 0;
    bool menuShown = false, stateShown = false;
    std::string lastScene;
    for (const std::string& line : run.OutLines()) {
        if (line == "scene Main Menu") menuShown = true;
        if (line.rfind("state ", 0) == 0) stateShown = true;
        long long index = -1;
        double wall = -1, cpu = -1;
        int used = 0;
        // The three numbers must match, and %n, which is not counted in the result, stores where
        // the scene name starts. For "frame 0 1.5 0.5 Main Menu" that is 16, so the name is kept
        // whole despite its space. Other trace lines match fewer fields and are skipped.
        if (std::sscanf(line.c_str(), "frame %lld %lf %lf %n", &index, &wall, &cpu, &used) != 3)
            continue;
        // Counting up from 0 makes a missing, repeated or swapped frame fail here.
        EXPECT_EQ(index, expected++) << line;
        EXPECT_GE(wall, 0) << line;
        EXPECT_GE(cpu, 0) << line;
        lastScene = line.substr(static_cast<std::size_t>(used));
    }
    // 2 s at 60 frames a second gives 120, and the counter has moved one past the last index, 119.
    EXPECT_EQ(expected, 120) << "two seconds of 1/60 s frames";
    EXPECT_EQ(lastScene, "Main Menu");
    EXPECT_TRUE(menuShown && stateShown) << run.out;
}
