// What a run of the real program maps: the libraries for art, text, pictures and sound are
// opened only by the runs that use them, and a later start whose art is all on disk opens no art
// library.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Footprint, ALaterStartDrawsFromTheArtCacheWithoutTheArtLibraryAndDamageIsDrawnAgain) {
    test::TempFolder folder;
    const auto data = folder.Path() / "data";
    auto screenshot = [&](const std::string& name, std::set<std::string>& libraries) {
        const auto png = folder.Path() / name;
        int exitCode = -1;
        libraries = LibrariesOfRun(
            {"--headless", "--seconds", "2", "--now", "2026-12-23T10:00:00", "--seed", "7",
             "--screenshot", png.string(), "--data-dir", data.string()},
            exitCode);
        EXPECT_EQ(exitCode, 0) << name;
        return Bytes(png);
    };
    std::set<std::string> libraries;
    const std::string cold = screenshot("cold.png", libraries);
    ASSERT_TRUE(Maps(libraries, "librsvg-2.so")) << "the first start draws its art";
    ASSERT_GT(cold.size(), 10000u);

    const std::string warm = screenshot("warm.png", libraries);
    EXPECT_FALSE(Maps(libraries, "librsvg-2.so"));
    EXPECT_FALSE(Maps(libraries, "libcairo.so"));
    EXPECT_EQ(warm, cold) << "the same picture, read back";

    // Every image and every measure cut short: all of it is measured and drawn again.
    for (const auto& item : std::filesystem::directory_iterator(data / "art-cache"))
        if (item.path().extension() != ".note")
            std::filesystem::resize_file(item.path(), item.file_size() / 2);
    const std::string damaged = screenshot("damaged.png", libraries);
    EXPECT_TRUE(Maps(libraries, "librsvg-2.so"));
    EXPECT_EQ(damaged, cold);

    screenshot("repaired.png", libraries);
    EXPECT_FALSE(Maps(libraries, "librsvg-2.so")) << "kept whole again";
}
