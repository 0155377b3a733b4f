// How long the game takes from process start to a main menu whose Play button takes a
// touch: the program logs that moment ("main menu interactive N ms after start") and each
// iteration starts the real program once. Windowed runs need a display (xvfb-run make bench).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

/// Runs vonk once with options and returns the interactive moment in milliseconds (-1: none).
double InteractiveMilliseconds(const std::string& options, const fs::path& data) {
    const std::string command = std::string("'") + VONK_BINARY + "' " + options + " --seconds 1.5 --verbose --data-dir '" +
                                data.string() + "' 2>&1 >/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return -1;
    double ms = -1;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        int value = 0;
        if (std::sscanf(line, "debug: main menu interactive %d ms after start", &value) == 1) ms = value;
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
BENCHMARK(BM_StartToInteractiveMenuHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToInteractiveMenuWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Run(state, "");
}
BENCHMARK(BM_StartToInteractiveMenuWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
