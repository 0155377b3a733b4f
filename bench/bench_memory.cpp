// The peak memory of the real program (the largest resident set it reached, from the kernel's
// account at its exit) at the main menu and in level 1, in a window at 1280x720, 1920x1080
// and 2400x1080 and headless. Each case runs twice on one data folder: the first run draws
// every piece of art (cold), the second reads it back from the art cache (warm, as a player's
// every later start). Windows need a display: xvfb-run -a -s "-screen 0 2400x1080x24".
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

enum Where { kMenu, kLevel };

/// Runs vonk with the arguments, quietly; its peak resident set in megabytes, or a negative
/// number when it did not end well.
double PeakMegabytes(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(VONK_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VONK_BINARY, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_PeakMemory(benchmark::State& state) {
    const Where where = state.range(0) == 0 ? kMenu : kLevel;
    const int width = static_cast<int>(state.range(1));
    const bool windowed = width > 0;
    if (windowed && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "vonk-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    const fs::path data = pattern;
    std::vector<std::string> args{"--now", "2026-12-23T10:00:00", "--seed",
                                  "7",     "--data-dir",          data.string()};
    if (windowed) {
        args.insert(args.end(),
                    {"--resolution", std::to_string(width) + "x" +
                                         std::to_string(width > 1920 ? 1080 : width * 9 / 16)});
    } else {
        args.emplace_back("--headless");
    }
    if (where == kLevel) args.insert(args.end(), {"--level", "1"});
    // The level is played for some seconds after its fade; the menu is left idle as long.
    args.insert(args.end(), {"--seconds", where == kLevel ? "10" : "6"});
    double cold = 0, warm = 0;
    for (auto _ : state) {
        cold = PeakMegabytes(args);
        warm = PeakMegabytes(args);
    }
    fs::remove_all(data);
    if (cold < 0 || warm < 0) {
        state.SkipWithError("the program did not end well");
        return;
    }
    state.counters["peak_MB"] = cold;
    state.counters["warm_peak_MB"] = warm;
}
BENCHMARK(BM_PeakMemory)
    ->ArgNames({"level", "width"})
    ->ArgsProduct({{0, 1}, {0, 1280, 1920, 2400}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
