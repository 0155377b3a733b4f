// How long the game takes from process start to a main menu whose Play button takes a
// touch: the program logs that moment ("main menu interactive N ms after start") and each
// iteration starts the real program once. Windowed runs need a display (xvfb-run make bench).
// Also the peak memory of a level played in a window, from start-up to the level's end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/platform/clock.h"
#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"

namespace {

namespace fs = std::filesystem;

/// Runs vonk once with options and returns the interactive moment in milliseconds (-1: none).
double InteractiveMilliseconds(const std::string& options, const fs::path& data) {
    const std::string command = std::string("'") + VONK_BINARY + "' " + options +
                                " --seconds 1.5 --verbose --data-dir '" + data.string() +
                                "' 2>&1 >/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return -1;
    double ms = -1;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        int value = 0;
        if (std::sscanf(line, "debug: main menu interactive %d ms after start", &value) == 1)
            ms = value;
    }
    ::pclose(out);
    return ms;
}

fs::path Scratch() {
    std::string pattern = (fs::temp_directory_path() / "vonk-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

/// A returning player's start (the data folder exists), in milliseconds of manual time.
void Run(benchmark::State& state, const std::string& options) {
    const fs::path data = Scratch();
    InteractiveMilliseconds(options, data);  // the first start makes the saves
    {
        // ...and today's daily reward was taken, so no popup covers the menu.
        const host::Stores stores = host::OpenStores(data);
        stores.preferences->SetInt("last_idx", 1);
        stores.preferences->SetString(
            "next_time",
            host::FormatGeneralDateLongTime(host::Clock::Now().Date().AddSeconds(86399)));
    }
    for (auto _ : state) {
        const double ms = InteractiveMilliseconds(options, data);
        if (ms < 0) {
            state.SkipWithError("the main menu never became interactive");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    fs::remove_all(data);
}

void BM_StartToInteractiveMenuHeadless(benchmark::State& state) { Run(state, "--headless"); }
BENCHMARK(BM_StartToInteractiveMenuHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_StartToInteractiveMenuWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Run(state, "");
}
BENCHMARK(BM_StartToInteractiveMenuWindowed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

/// Peak resident memory of a windowed run that plays level range(1) by its replay at a
/// window range(0) pixels wide (16:9 up to 1920, then 20:9), from a fresh data folder. The
/// replay walks the whole level, so every part of it and its camera zooms are drawn.
void BM_LevelPeakMemoryWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    const std::string resolution =
        std::to_string(width) + "x" + std::to_string(width > 1920 ? 1080 : width * 9 / 16);
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.replay", level);
    const std::string replay = (fs::path(VONK_ASSETS_DIR) / "levels" / name).string();
    const std::string levelText = std::to_string(level);
    long peakKb = 0;
    for (auto _ : state) {
        const fs::path data = Scratch();
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execl(VONK_BINARY, "vonk", "--level", levelText.c_str(), "--replay", replay.c_str(),
                    "--seconds", "30", "--resolution", resolution.c_str(), "--data-dir",
                    data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        fs::remove_all(data);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the level run failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_LevelPeakMemoryWindowed)
    ->Args({1280, 1})
    ->Args({1920, 1})
    ->Args({2400, 9})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
