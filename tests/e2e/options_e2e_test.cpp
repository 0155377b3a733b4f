/*
 * Runs the program headless once per bad option and checks how it refuses to start. A table pairs
 * the arguments with a fragment of the expected message, and one loop applies the same checks to
 * exit code, stdout, stderr and disk. The rows share a temporary folder, prepared up front with a
 * plain file and a broken replay.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

// Each bad option or value: one short line on stderr and exit code 2 before anything runs
// (no scene, no saved game created).
TEST(ProgramOptions, ABadValueStopsBeforeAnythingRunsWithOneShortLine) {
    test::TempFolder tmp;
    tmp.WriteFile("afile", "x");
    tmp.WriteFile("bad.replay", "wait scene Main Menu\n1.0 cl\x1b[2Jick\xff now\n");
    struct Case {
        std::string args;
        std::string message;  // a part of the line
    };
    const Case cases[] = {
        {"--seconds nan", "--seconds: \"nan\" is not a number of seconds"},
        {"--seconds inf", "--seconds: \"inf\" is not a number of seconds"},
        {"--seconds 1e400", "--seconds: \"1e400\" is not a number of seconds"},
        {"--seconds -3", "--seconds: \"-3\" is not a number of seconds"},
        {"--trace-hero 0", "--trace-hero: \"0\" is not a number of seconds"},
        {"--screenshot " + tmp.Path().string(), "is a folder; give a file name like shot.png"},
        {"--screenshot " + (tmp / "missing" / "x.png").string(), "does not exist"},
        {"--data-dir " + (tmp / "afile").string(), "is not a folder"},
        {"--data-dir " + (tmp / "afile" / "sub").string(), "cannot be created or written"},
        {"--level 99", "--level: 99 is not a level"},
        {"--replay " + (tmp / "bad.replay").string(),
         R"(bad.replay:2: unknown instruction "cl\x1b[2Jick\xff")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A second --data-dir would compete with the one under test, so those rows get none added.
        const ProgramRun bad = RunVonk(
            "--headless " + c.args +
                (c.args.starts_with("--data-dir") ? "" : " --data-dir " + (tmp / "d").string()),
            tmp.Path());
        EXPECT_EQ(bad.exitCode, 2) << bad.err;
        EXPECT_EQ(bad.out, "");
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
        // The first newline must also be the last character, which means exactly one line.
        EXPECT_EQ(bad.err.find('\n'), bad.err.size() - 1) << bad.err;
        EXPECT_LT(bad.err.size(), 200u) << bad.err;
        // The user's bytes come back escaped, never raw.
        EXPECT_EQ(bad.err.find('\x1b'), std::string::npos) << bad.err;
        EXPECT_FALSE(std::filesystem::exists(tmp / "d"));
    }
}

}  // namespace
