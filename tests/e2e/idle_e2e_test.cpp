#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

int FrameLines(const ProgramRun& run) {
    int frames = 0;
    for (const std::string& line : run.OutLines()) frames += line.rfind("frame ", 0) == 0;
    return frames;
}

}  // namespace

// In a window, a menu left alone draws a frame only when something is due (the hero's sway
// shows 20 steps a second), instead of 60 frames a second that look the same; a replay still
// steps every 1/60 s there, so that it plays as it does headless, until its last line when
// --live-after-replay hands the frames back to real time.
TEST(IdleE2e, AMenuLeftAloneInAWindowDrawsOnlyWhatIsDue) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    test::TempFolder folder;
    const auto replay = folder.Path() / "close.replay";
    std::ofstream(replay) << "wait scene Main Menu\n"
                             "0.50 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n";
    auto play = [&](const std::string& options, const std::string& data) {
        return RunVonk(
            "--trace-frames --now 2026-12-23T10:00:00 --seed 7 --resolution 640x360 "
            "--replay '" +
                replay.string() + "' --data-dir '" + (folder.Path() / data).string() + "' " +
                options,
            folder.Path(), "xvfb-run -a");
    };
    const ProgramRun fixed = play("--seconds 3", "fixed");
    ASSERT_EQ(fixed.exitCode, 0) << fixed.err;
    EXPECT_EQ(FrameLines(fixed), 180);

    // About 4 s at 60 frames a second (the start, then 3 s after the click before the player
    // counts as gone), then some 20 a second: 360 or so, where every frame would be 600.
    const ProgramRun live = play("--live-after-replay --seconds 10", "live");
    ASSERT_EQ(live.exitCode, 0) << live.err;
    EXPECT_LT(FrameLines(live), 480) << live.out;
    EXPECT_GT(FrameLines(live), 0);
}
