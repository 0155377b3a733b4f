/*
 * Plays short replay files through the headless game and checks that the level's signs and
 * on-screen buttons follow the input device last used. Each test writes its replay into a
 * temporary folder, runs the program on it and requires exit code 0 before it looks at the output.
 * The sign test compares trace lines from standard output, while the button test searches standard
 * error for clicks that were reported as missed.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

/// The trace's signpost lines, in order.
std::vector<std::string> SignLines(const ProgramRun& run) {
    std::vector<std::string> signs;
    // Position 0 ties the match to the start of the line, so "sign " further along a line does not
    // count.
    for (const std::string& line : run.OutLines())
        if (line.rfind("sign ", 0) == 0) signs.push_back(line);
    return signs;
}

}  // namespace

// A player who picks up a pad, then touches the screen, then goes back to the keys sees each
// sign of the level follow at once: the level's real builder, input and replay lines.
TEST(ControlSignsRun, SignsFollowTheInputInUse) {
    const struct {
        int level;
        std::string replay;
        // The whole list must match, order and length included, so a sign traced again without a
        // change of device fails too. In level 1 one touch turns three keyboard lines into six in
        // all; in level 4 the gamepad's release must add no third line.
        std::vector<std::string> signs;
    } cases[] = {
        {2,
         "wait scene Game Play\n"
         "1.0 press attack on gamepad\n"
         "1.1 release attack on gamepad\n"
         "1.5 press jump on touch\n"
         "1.6 release jump on touch\n"
         "2.0 press attack\n"
         "2.1 release attack\n",
         {"sign attack keyboard key:J", "sign attack gamepad pad_x:X",
          "sign attack touch touch[UI/icons/attack]", "sign attack keyboard key:J"}},
        {4,
         "wait scene Game Play\n"
         "0.5 press right on gamepad\n"
         "0.6 release right on gamepad\n",
         {"sign double keyboard key_wide:Space :\u00D72", "sign double gamepad pad_a:A pad_a:A"}},
        {1,
         "wait scene Game Play\n"
         "0.5 press left on touch\n"
         "0.6 release left on touch\n",
         {"sign move keyboard key[UI/icons/arrow_left] key[UI/icons/arrow_right]",
          "sign jump keyboard key_wide:Space", "sign high keyboard key_wide:Space :hold",
          "sign move touch touch[UI/icons/arrow_left] "
          "touch[UI/icons/arrow_right]",
          "sign jump touch touch[UI/icons/jump]", "sign high touch touch[UI/icons/jump] :hold"}},
    };
    test::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const auto file = folder.Path() / ("level" + std::to_string(c.level) + ".replay");
        // The temporary stream closes at the end of this statement, so the replay is fully written
        // before the program starts.
        std::ofstream(file) << c.replay;
        // Each level gets its own data folder, so nothing saved by one case can reach the next.
        const ProgramRun run =
            RunVonk("--headless --trace --seed 7 --now 2026-12-23T10:00:00 --level " +
                        std::to_string(c.level) + " --replay '" + file.string() + "' --data-dir '" +
                        (folder.Path() / ("data" + std::to_string(c.level))).string() + "'",
                    folder.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(SignLines(run), c.signs);
    }
}

// The on-screen buttons are there to be pressed only while the player plays by touch.
TEST(ControlSignsRun, OnScreenButtonsShowWhileTouchIsInUse) {
    test::TempFolder folder;
    const auto file = folder.Path() / "buttons.replay";
    std::ofstream(file) << "wait scene Game Play\n"
                           "1.5 click GamePlayCanvas/ButtonsGroup/BtnAttack\n"  // keys: hidden
                           "1.6 press left on touch\n"
                           "1.7 release left on touch\n"
                           "1.8 click GamePlayCanvas/ButtonsGroup/BtnAttack\n"  // shown
                           "2.0 press jump on gamepad\n"
                           "2.1 release jump on gamepad\n"
                           "2.5 click GamePlayCanvas/ButtonsGroup/BtnAttack\n";  // hidden
    const ProgramRun run = RunVonk("--headless --seed 7 --level 2 --replay '" + file.string() +
                                       "' --data-dir '" + (folder.Path() / "data").string() + "'",
                                   folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto missed = [&run](int line) {
        return run.err.find("buttons.replay:" + std::to_string(line) + ": click on") !=
               std::string::npos;
    };
    EXPECT_TRUE(missed(2)) << run.err;
    EXPECT_FALSE(missed(5)) << run.err;
    EXPECT_TRUE(missed(8)) << run.err;
}
