// What a run of the real program maps: the libraries for art, text, pictures and sound are
// opened only by the runs that use them.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace {

/// The file names of every shared library the process has mapped so far, once it runs the
/// program (before, a forked child still shows the test's own mappings).
void AddMappedLibraries(pid_t pid, std::set<std::string>& libraries) {
    const auto proc = std::filesystem::path("/proc") / std::to_string(pid);
    std::error_code error;
    if (std::filesystem::read_symlink(proc / "exe", error) != std::filesystem::path(VONK_BINARY))
        return;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.rfind('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash + 1));
    }
}

/// Runs vonk with the arguments, looking at its mappings every few milliseconds until it
/// ends; the exit code goes in exitCode.
std::set<std::string> LibrariesOfRun(const std::vector<std::string>& args, int& exitCode) {
    std::vector<char*> argv{const_cast<char*>(VONK_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Quiet: only the mappings matter here.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(VONK_BINARY, argv.data());
        ::_exit(127);
    }
    std::set<std::string> libraries;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        AddMappedLibraries(pid, libraries);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return libraries;
}

bool Maps(const std::set<std::string>& libraries, const std::string& prefix) {
    for (const std::string& library : libraries)
        if (library.starts_with(prefix)) return true;
    return false;
}

const char* const kOnDemand[] = {"librsvg-2.so", "libcairo.so", "libSDL2_ttf-2.0.so",
                                 "libSDL2_image-2.0.so", "libSDL2_mixer-2.0.so"};

}  // namespace

TEST(Footprint, AHeadlessRunThroughTheMenuAndALevelMapsNoArtTextPictureOrSoundLibrary) {
    test::TempFolder folder;
    int exitCode = -1;
    const auto libraries = LibrariesOfRun({"--headless", "--level", "1", "--seconds", "6",
                                           "--data-dir", (folder.Path() / "data").string()},
                                          exitCode);
    ASSERT_EQ(exitCode, 0);
    ASSERT_TRUE(Maps(libraries, "libsqlite3.so")) << "the mappings were not seen";
    for (const char* library : kOnDemand) EXPECT_FALSE(Maps(libraries, library)) << library;
}

TEST(Footprint, AScreenshotRunOpensTheArtAndPictureLibrariesAndWritesItsPicture) {
    test::TempFolder folder;
    const auto png = folder.Path() / "shot.png";
    int exitCode = -1;
    const auto libraries =
        LibrariesOfRun({"--headless", "--seconds", "2", "--screenshot", png.string(), "--data-dir",
                        (folder.Path() / "data").string()},
                       exitCode);
    ASSERT_EQ(exitCode, 0);
    for (const char* library : {"librsvg-2.so", "libSDL2_ttf-2.0.so", "libSDL2_image-2.0.so"})
        EXPECT_TRUE(Maps(libraries, library)) << library;
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
}
