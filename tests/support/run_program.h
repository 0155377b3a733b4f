#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

/// What one run of the real program printed and returned.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

/// Runs `vonk` with the arguments (already shell-quoted where needed); output goes
/// through files in scratch. A launcher (e.g. "xvfb-run -a") goes in front of the program.
inline ProgramRun RunVonk(const std::string& args, const std::filesystem::path& scratch,
                          const std::string& launcher = "") {
    const auto outFile = scratch / "stdout.txt";
    const auto errFile = scratch / "stderr.txt";
    const std::string command = launcher + " '" + VONK_BINARY + "' " + args + " >'" +
                                outFile.string() + "' 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read(outFile);
    run.err = read(errFile);
    return run;
}
