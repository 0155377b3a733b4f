#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/temp_folder.h"

// A replay that leaves the game on a popup still ends the program, a short while after its
// last line, without --seconds (it used to run forever at full speed).
TEST(ReplayEnd, EndsSoonAfterItsLastLineWithoutSeconds) {
    test::TempFolder folder;
    const auto replay = folder.Path() / "popup.replay";
    std::ofstream(replay) << "wait scene Main Menu\n1.0 click MainMenuCanvas/BtnSetting\n";
    const auto out = folder.Path() / "out.txt";
    // The outer timeout only bounds a regression; a healthy run takes well under a second.
    const std::string command = "timeout 120 '" + std::string(VONK_BINARY) +
                                "' --headless --trace --replay '" + replay.string() +
                                "' --data-dir '" + (folder.Path() / "data").string() + "' >'" +
                                out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "124 means it never ended";
    std::ifstream in(out);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("\nstate "), std::string::npos) << text;
}
