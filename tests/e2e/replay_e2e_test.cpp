/*
 * Drives the program with replay scripts and with its levels check command, then judges it by exit
 * code and printed lines. The fixture writes scripts and save folders into a temporary folder that
 * lasts for one test. Determinism is tested by comparing the closing state line of runs that
 * differ only in their save folder, then of one that also differs in its date. The remaining tests
 * cover malformed scripts and the level data.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

// Clock and seed are pinned because both would otherwise vary between runs, and equal state lines
// could not be expected.
constexpr const char* kFixed = "--headless --trace --now 2026-12-23T10:00:00 --seed 7";

/// From the menu into the newest level by its Play button, a missing button on the way.
constexpr const char* kPlayReplay =
    "# menu, then the level\n"
    "wait scene Main Menu\n"
    "1.00 click MainMenuCanvas/BtnNoSuchButton\n"
    "1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose   # the day's reward waits\n"
    "1.80 click MainMenuCanvas/BtnPlayNow\n"
    "wait scene Game Play\n"
    "0.50 press right\n"
    "1.20 press jump\n"
    "1.45 release jump\n"
    "3.00 release right\n";

class ReplayRunTest : public testing::Test {
protected:
    // Returns the path already in single quotes, ready to be joined into an argument string.
    // Writing the same name again replaces the earlier script.
    std::string WriteReplay(const std::string& name, const std::string& text) {
        const auto file = folder.Path() / name;
        std::ofstream(file) << text;
        return "'" + file.string() + "'";
    }
    std::string DataDir(const std::string& name) const {
        return "--data-dir '" + (folder.Path() / name).string() + "'";
    }
    ProgramRun Run(const std::string& args) { return RunVonk(args, folder.Path()); }

    test::TempFolder folder;
};

// A state line is "state " (6 characters) followed by 16 lowercase hex digits, 22 in all. The
// search for a foreign character starts at index 6, just past the prefix.
bool IsStateLine(const std::string& line) {
    return line.size() == 22 && line.rfind("state ", 0) == 0 &&
           line.find_first_not_of("0123456789abcdef", 6) == std::string::npos;
}

}  // namespace

TEST_F(ReplayRunTest, MalformedReplayExitsWithTwoNamingTheLine) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"wait scene Main Menu\n\n# ok so far\n1.0 press rigth\n",
         "bad.replay:4: unknown action \"rigth\""},
        {"1.0 jump\n", "bad.replay:1: unknown instruction \"jump\""},
        {"wait scene Main Manu\n", "bad.replay:1: no scene named \"Main Manu\""},
    };
    for (const Case& c : cases) {
        const std::string replay = WriteReplay("bad.replay", c.text);
        const ProgramRun run =
            Run("--headless --seconds 2 --trace --replay " + replay + " " + DataDir("data"));
        EXPECT_EQ(run.exitCode, 2) << c.text;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
        // The script is rejected as a whole: even the valid wait before the bad line must not lead
        // to a played run with a state line.
        EXPECT_EQ(run.out.find("state "), std::string::npos) << "nothing was played";
    }
    // A script that cannot be opened ends with the same exit code as one that cannot be parsed.
    const ProgramRun missing =
        Run("--headless --seconds 2 --replay '" + (folder.Path() / "none.replay").string() + "' " +
            DataDir("data"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.replay: cannot be read"), std::string::npos) << missing.err;
}

TEST_F(ReplayRunTest, ReplayClicksIntoTheLevelAndEqualRunsPrintEqualState) {
    const std::string replay = WriteReplay("play.replay", kPlayReplay);
    const std::string args = std::string(kFixed) + " --seconds 10 --replay " + replay + " ";
    // Each run gets its own new save folder; sharing one would let the second start from what the
    // first had saved.
    const ProgramRun first = Run(args + DataDir("first"));
    const ProgramRun second = Run(args + DataDir("second"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;

    const auto lines = first.OutLines();
    const auto menu = std::find(lines.begin(), lines.end(), "scene Main Menu");
    ASSERT_NE(menu, lines.end()) << first.out;
    // Searching from the menu's position onwards also proves the order: the level has to open
    // after the menu.
    EXPECT_NE(std::find(menu, lines.end(), "scene Game Play"), lines.end())
        << "the click started the level\n"
        << first.out;
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(IsStateLine(lines.back())) << first.out;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), IsStateLine), 1) << first.out;
    EXPECT_EQ(second.OutLines().back(), lines.back());
    EXPECT_NE(first.err.find(
                  "play.replay:3: click on \"MainMenuCanvas/BtnNoSuchButton\": no such object"),
              std::string::npos)
        << first.err;

    // The saved first-login date follows --now, so another day is another state.
    const ProgramRun otherDay =
        Run("--headless --trace --now 2026-12-24T10:00:00 --seed 7 --seconds 10 --replay " +
            replay + " " + DataDir("third"));
    ASSERT_EQ(otherDay.exitCode, 0) << otherDay.err;
    EXPECT_NE(otherDay.OutLines().back(), lines.back());
}

TEST_F(ReplayRunTest, StateLineOnlyWithTrace) {
    // The shared fixed arguments are not used here because they include --trace.
    const ProgramRun run = Run("--headless --seconds 1 " + DataDir("data"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("state "), std::string::npos) << run.out;
}

TEST_F(ReplayRunTest, LevelsCheckPassesOnTheShippedLevels) {
    const ProgramRun run = Run("levels check");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    std::ifstream in(std::string(VONK_ASSETS_DIR) + "/data/levels.json");
    const auto levels = nlohmann::json::parse(in)["levels"];
    // The check prints one line per level, so the expected count is read from the level table and
    // follows it when levels are added.
    EXPECT_EQ(run.OutLines().size(), levels.size()) << run.out;
}

TEST_F(ReplayRunTest, LevelsCheckFailsOnABrokenAssetsFolder) {
    const auto empty = folder.Path() / "assets";
    std::filesystem::create_directories(empty);
    ::setenv("VONK_ASSETS", empty.c_str(), 1);
    // The program inherits VONK_ASSETS from the test process and so looks for its data in the
    // empty folder. The variable is removed straight afterwards, so later runs do not see it.
    const ProgramRun run = Run("levels check");
    ::unsetenv("VONK_ASSETS");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("levels.json"), std::string::npos) << run.out;
    EXPECT_EQ(Run("levels").exitCode, 2) << "the check must be named";
}
