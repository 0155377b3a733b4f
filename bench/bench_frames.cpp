// The frame-time distribution of a scripted tour in a window (bench/frame_tour.replay: the
// main menu, level 1 started from its Play button, a pause, back to the menu, the menu left
// idle), from the program's own per-frame trace (--trace-frames). Reported per window size:
// the median, 99th percentile and longest frame of wall time, the CPU per frame, the
// longest frame of a level's first two seconds, and the frames over 16.7 ms. Needs a
// display: xvfb-run -a -s "-screen 0 2400x1080x24".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Frame {
    double wallMs = 0;
    double cpuMs = 0;
    std::string scene;
};

fs::path Scratch() {
    std::string pattern = (fs::temp_directory_path() / "vonk-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

/// One run of the tour at a resolution, from a fresh data folder; its frames in order.
std::vector<Frame> Tour(const std::string& resolution) {
    const fs::path data = Scratch();
    const std::string replay = fs::path(VONK_BENCH_DIR) / "frame_tour.replay";
    const std::string command = std::string("'") + VONK_BINARY +
                                "' --trace-frames --now 2026-12-23T10:00:00 --seed 7 --replay '" +
                                replay + "' --resolution " + resolution + " --data-dir '" +
                                data.string() + "' 2>/dev/null";
    std::vector<Frame> frames;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            Frame frame;
            long long index = 0;
            char scene[256] = {};
            // The scene name may hold spaces: it is the rest of the line.
            int used = 0;
            if (std::sscanf(line, "frame %lld %lf %lf %n", &index, &frame.wallMs, &frame.cpuMs,
                            &used) != 3)
                continue;
            std::snprintf(scene, sizeof scene, "%s", line + used);
            frame.scene = scene;
            while (!frame.scene.empty() && frame.scene.back() == '\n') frame.scene.pop_back();
            frames.push_back(std::move(frame));
        }
        ::pclose(out);
    }
    fs::remove_all(data);
    return frames;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void BM_TourFrameTimesWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    const std::string resolution =
        std::to_string(width) + "x" + std::to_string(width > 1920 ? 1080 : width * 9 / 16);
    std::vector<double> wall, cpu, levelStart;
    for (auto _ : state) {
        const std::vector<Frame> frames = Tour(resolution);
        if (frames.empty()) {
            state.SkipWithError("the tour printed no frames");
            return;
        }
        // The first frame opens the window and reads the saves: a start, not a frame.
        std::size_t sinceLevel = 0;
        bool inLevel = false;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            wall.push_back(frames[i].wallMs);
            cpu.push_back(frames[i].cpuMs);
            const bool level = frames[i].scene == "Game Play";
            if (level && !inLevel) sinceLevel = 0;
            inLevel = level;
            if (level && sinceLevel++ < 120) levelStart.push_back(frames[i].wallMs);
        }
    }
    double cpuTotal = 0;
    for (double ms : cpu) cpuTotal += ms;
    state.counters["frames"] = static_cast<double>(wall.size());
    state.counters["p50_ms"] = Percentile(wall, 0.50);
    state.counters["p99_ms"] = Percentile(wall, 0.99);
    state.counters["max_ms"] = Percentile(wall, 1.0);
    state.counters["level_start_max_ms"] = Percentile(levelStart, 1.0);
    state.counters["over_16ms"] = static_cast<double>(
        std::count_if(wall.begin(), wall.end(), [](double ms) { return ms > 1000.0 / 60; }));
    state.counters["cpu_per_frame_ms"] = cpuTotal / static_cast<double>(cpu.size());
    state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
}
BENCHMARK(BM_TourFrameTimesWindowed)
    ->Arg(1280)
    ->Arg(1920)
    ->Arg(2400)
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
