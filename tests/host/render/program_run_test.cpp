/*
 * Runs the built program as a separate process and judges it by what it leaves behind: exit code,
 * printed text and the screenshot it writes. The headless tests go through the fixture's Run, the
 * windowed ones through a shell command under xvfb-run, and these are skipped where that tool is
 * absent. Screenshots come back through ReadPng, which reduces them to a size and whether anything
 * was drawn.
 */
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

class ProgramRunTest : public testing::Test {
protected:
    // Starts with a space so that it can be appended to other options; the quotes keep a path with
    // spaces in one piece.
    std::string DataDir() const { return " --data-dir '" + (folder / "data").string() + "'"; }
    ProgramRun Run(const std::string& args) { return RunVonk(args + DataDir(), folder.Path()); }

    // GoogleTest builds a new fixture for each test, so no test sees data saved by another.
    test::TempFolder folder;
};

struct Picture {
    int width = 0;
    int height = 0;
    bool uniform = true;  // every pixel the same colour
};

// Empty when the shot can't be read. One pixel unlike the first clears uniform; an image without
// pixels skips the loop and stays uniform.
std::optional<Picture> ReadPng(const std::filesystem::path& file) {
    const std::optional<test::Shot> shot = test::ReadShot(file);
    if (!shot) return std::nullopt;
    Picture picture{shot->width, shot->height, true};
    for (const std::uint32_t pixel : shot->pixels)
        if (pixel != shot->pixels.front()) picture.uniform = false;
    return picture;
}

}  // namespace

TEST_F(ProgramRunTest, HeadlessRunWritesAScreenshotAtTheAskedResolution) {
    const auto shot = folder / "menu.png";
    const ProgramRun run =
        Run("--headless --seconds 1 --screenshot '" + shot.string() + "' --resolution 640x360");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto picture = ReadPng(shot);
    // Has to stop the test here, as the lines below dereference the optional.
    ASSERT_TRUE(picture) << "no PNG at " << shot;
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 360);
    EXPECT_FALSE(picture->uniform) << "the menu's title is drawn";
}

TEST_F(ProgramRunTest, WrongDisplayOptionsPrintOneLineAndExitWithTwo) {
    // One mistake each: a missing, zero, malformed or surplus size, too few insets, a negative
    // one, insets that use up the whole width (320 + 320 = 640), and a folder that doesn't exist.
    const std::string cases[] = {
        "--resolution 640",
        "--resolution 0x360",
        "--resolution 64ax360",
        "--resolution 640x360x2",
        "--safe-area 1,2,3",
        "--safe-area 1,2,3,-4",
        "--resolution 640x360 --safe-area 320,0,320,0",
        "--screenshot /no/such/folder/shot.png",
    };
    for (const std::string& args : cases) {
        const ProgramRun run = Run("--headless --seconds 0.1 " + args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
    }
}

TEST_F(ProgramRunTest, WindowUnderXvfbShowsTheMenu) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP()
            << "xvfb-run is not installed (scripts/install-deps installs it); no window test";
    }
    const auto shot = folder / "window.png";
    const auto out = folder / "xvfb.txt";
    // With -a xvfb-run picks a free display number, so runs side by side don't collide. Both
    // output streams go to the file, which the failure messages quote.
    const std::string command = "xvfb-run -a '" + std::string(VONK_BINARY) +
                                "' --verbose --seconds 1 --screenshot '" + shot.string() + "'" +
                                DataDir() + " >'" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << folder.ReadText("xvfb.txt");
    EXPECT_NE(folder.ReadText("xvfb.txt").find("display: window 1280x720"), std::string::npos)
        << "it ran in a window: " << folder.ReadText("xvfb.txt");
    const auto picture = ReadPng(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1280);
    EXPECT_EQ(picture->height, 720);
    EXPECT_FALSE(picture->uniform) << "the screenshot is blank";
}

// A replay in a window steps the same fixed frames as headless, so it ends in the same state
// (the trace's hash covers the hero, lives, points and every saved record).
TEST_F(ProgramRunTest, AReplayPlaysInAWindowExactlyAsHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP()
            << "xvfb-run is not installed (scripts/install-deps installs it); no window test";
    }
    const std::string replay = std::string(VONK_ASSETS_DIR) + "/levels/level01.replay";
    const std::string args =
        " --trace --now 2026-12-23T10:00:00 --seed 3 --level 1 --seconds 4 --replay '" + replay +
        "'";
    // The last "state " up to its line's end, or empty if there is none. Without a closing newline
    // find gives npos, and substr cuts the huge length down to the rest of the text.
    auto stateOf = [](const std::string& text) {
        const auto at = text.rfind("state ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    // Calls RunVonk directly because Run would add the shared data folder: with a and b apart,
    // what the first run saves can't alter the second's start.
    const ProgramRun headless = RunVonk(
        "--headless" + args + " --data-dir '" + (folder / "a").string() + "'", folder.Path());
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    const auto out = folder / "window.txt";
    const std::string command = "xvfb-run -a '" + std::string(VONK_BINARY) + "'" + args +
                                " --data-dir '" + (folder / "b").string() + "' >'" + out.string() +
                                "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << folder.ReadText("window.txt");
    // Two missing states would compare equal, so one must be there first.
    ASSERT_FALSE(stateOf(headless.out).empty()) << headless.out;
    EXPECT_EQ(stateOf(folder.ReadText("window.txt")), stateOf(headless.out));
}
