// How smooth and how lean the game is in a window, from the program's own per-frame trace
// (--trace-frames) and the kernel's account of the process:
// - the frame-time distribution of scripted tours: bench/frame_tour.replay (the main menu,
//   level 1 from its Play button, a pause, back home, every screen of the menu in turn, the
//   menu left idle) and bench/chests_tour.replay (level 2 to its end, the lottery's chests,
//   back to the menu). Reported per window size: the median, 99th percentile and longest
//   frame of wall time, the frames over 16.7 ms, the CPU per frame (all of it, and in level
//   play), the longest frame of a level's first two seconds and of a return to the menu,
//   and the peak resident memory;
// - the share of a core that the game takes while nothing moves: the main menu, a popup open
//   on it (daily reward, wheel, wardrobe) and a level's pause menu.
// Needs a display: xvfb-run -a -s "-screen 0 2400x1080x24".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr const char* kMenu = "Main Menu";
constexpr const char* kLevel = "Game Play";

struct Frame {
    long long index = 0;
    double wallMs = 0;
    double cpuMs = 0;
    std::string scene;
};

/// What one run of the program printed and cost.
struct Run {
    std::vector<Frame> frames;
    bool succeeded = false;
    long peakKb = 0;
    double cpuSeconds = 0;  ///< user and system, every thread
};

fs::path Scratch() {
    std::string pattern = (fs::temp_directory_path() / "vonk-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::string Resolution(int width) {
    return std::to_string(width) + "x" + std::to_string(width > 1920 ? 1080 : width * 9 / 16);
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

/// Runs vonk with the arguments from a fresh data folder, its stdout read as frame lines.
Run Play(std::vector<std::string> args) {
    const fs::path data = Scratch();
    args.insert(args.begin(), {"vonk", "--trace-frames", "--now", "2026-12-23T10:00:00", "--seed",
                               "7", "--data-dir", data.string()});
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    Run run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(pipeFds[0]);
        ::execv(VONK_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (FILE* out = ::fdopen(pipeFds[0], "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            Frame frame;
            // The scene name may hold spaces: it is the rest of the line.
            int used = 0;
            if (std::sscanf(line, "frame %lld %lf %lf %n", &frame.index, &frame.wallMs,
                            &frame.cpuMs, &used) != 3)
                continue;
            frame.scene = line + used;
            while (!frame.scene.empty() && frame.scene.back() == '\n') frame.scene.pop_back();
            run.frames.push_back(std::move(frame));
        }
        std::fclose(out);
    } else {
        ::close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    fs::remove_all(data);
    run.succeeded = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKb = usage.ru_maxrss;
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return run;
}

std::string BenchFile(const char* name) { return (fs::path(VONK_BENCH_DIR) / name).string(); }

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at =
        static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[std::min(at, values.size() - 1)];
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

/// The frames of tours, sorted into the figures reported.
struct TourFigures {
    std::vector<double> wall, cpu, levelCpu, levelStart, menuReturn;
    double worstMs = 0;
    std::string worstAt;
    long peakKb = 0;

    void Add(const Run& run) {
        peakKb = std::max(peakKb, run.peakKb);
        // The first frame opens the window and reads the saves: a start, not a frame.
        std::string scene;
        std::size_t sinceScene = 0;
        int menuVisits = 0;
        for (std::size_t i = 1; i < run.frames.size(); ++i) {
            const Frame& frame = run.frames[i];
            if (frame.scene != scene) {
                scene = frame.scene;
                sinceScene = 0;
                if (scene == kMenu) ++menuVisits;
            }
            wall.push_back(frame.wallMs);
            cpu.push_back(frame.cpuMs);
            if (frame.wallMs > worstMs) {
                worstMs = frame.wallMs;
                worstAt = "longest: frame " + std::to_string(frame.index) + " (" + scene + ")";
            }
            // Two seconds of a scene's start; after them a level is plain play.
            const bool starting = sinceScene++ < 120;
            if (scene == kLevel)
                (starting ? levelStart : levelCpu).push_back(starting ? frame.wallMs : frame.cpuMs);
            if (scene == kMenu && menuVisits > 1 && starting) menuReturn.push_back(frame.wallMs);
        }
    }

    void Report(benchmark::State& state) const {
        state.counters["frames"] = static_cast<double>(wall.size());
        state.counters["p50_ms"] = Percentile(wall, 0.50);
        state.counters["p99_ms"] = Percentile(wall, 0.99);
        state.counters["max_ms"] = Percentile(wall, 1.0);
        state.counters["over_16ms"] = static_cast<double>(
            std::count_if(wall.begin(), wall.end(), [](double ms) { return ms > kFrameBudgetMs; }));
        state.counters["cpu_per_frame_ms"] = Mean(cpu);
        state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
        state.counters["level_cpu_ms"] = Mean(levelCpu);
        state.counters["level_start_max_ms"] = Percentile(levelStart, 1.0);
        state.counters["menu_return_max_ms"] = Percentile(menuReturn, 1.0);
        state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
        state.SetLabel(worstAt);
    }
};

bool HasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
}

void BM_TourFrameTimesWindowed(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    const std::string resolution = Resolution(static_cast<int>(state.range(0)));
    TourFigures figures;
    for (auto _ : state) {
        const Run menu =
            Play({"--replay", BenchFile("frame_tour.replay"), "--resolution", resolution});
        const Run chests = Play({"--level", "2", "--replay", BenchFile("chests_tour.replay"),
                                 "--resolution", resolution});
        if (!menu.succeeded || !chests.succeeded || menu.frames.empty() || chests.frames.empty()) {
            state.SkipWithError("a tour failed or printed no frames");
            return;
        }
        figures.Add(menu);
        figures.Add(chests);
    }
    figures.Report(state);
}
BENCHMARK(BM_TourFrameTimesWindowed)
    ->Arg(1280)
    ->Arg(1920)
    ->Arg(2400)
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

/// Where an idle run is left alone: its replay (after which the frames follow real time, as a
/// player's do) and extra options.
struct IdlePlace {
    const char* name;
    const char* replay;
    const char* level;  // "--level" or nothing
};
constexpr IdlePlace kIdlePlaces[] = {
    {"menu", "wait scene Main Menu\n1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n",
     nullptr},
    {"daily reward", "wait scene Main Menu\n", nullptr},
    {"wheel",
     "wait scene Main Menu\n0.50 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n"
     "1.00 click MainMenuCanvas/BtnSpin\n",
     nullptr},
    {"wardrobe",
     "wait scene Main Menu\n0.50 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n"
     "1.00 click MainMenuCanvas/BtnSkin\n",
     nullptr},
    {"level pause", "wait scene Game Play\n1.00 click GamePlayCanvas/BtnPause\n", "1"},
};

/// The share of one core the game takes where nothing moves (the main menu, a popup open on
/// it, a level's pause menu): the CPU of a run that idles 10 s longer than another, over those
/// 10 s (the start-up cancels out).
void BM_IdleCpuWindowed(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    const std::string resolution = Resolution(static_cast<int>(state.range(0)));
    const IdlePlace& place = kIdlePlaces[state.range(1)];
    const fs::path scratch = Scratch();
    const std::string replay = (scratch / "idle.replay").string();
    std::ofstream(replay) << place.replay;
    constexpr double kShort = 5, kLong = 15;
    auto run = [&](double seconds) {
        std::vector<std::string> args{
            "--replay",     replay,    "--live-after-replay", "--seconds", std::to_string(seconds),
            "--resolution", resolution};
        if (place.level) args.insert(args.end(), {"--level", place.level});
        return Play(args);
    };
    std::vector<double> shares, frameCpu, frameRates;
    for (auto _ : state) {
        const Run brief = run(kShort), idle = run(kLong);
        if (!brief.succeeded || !idle.succeeded) {
            state.SkipWithError("an idle run failed");
            break;
        }
        shares.push_back(100 * (idle.cpuSeconds - brief.cpuSeconds) / (kLong - kShort));
        frameRates.push_back(static_cast<double>(idle.frames.size() - brief.frames.size()) /
                             (kLong - kShort));
        for (std::size_t i = brief.frames.size(); i < idle.frames.size(); ++i)
            frameCpu.push_back(idle.frames[i].cpuMs);
    }
    fs::remove_all(scratch);
    state.SetLabel(place.name);
    state.counters["idle_core_percent"] = Mean(shares);
    state.counters["idle_frame_cpu_ms"] = Mean(frameCpu);
    state.counters["idle_frames_per_s"] = Mean(frameRates);
}
// The menu at every size; the popups and the pause menu at 1080p.
BENCHMARK(BM_IdleCpuWindowed)
    ->ArgNames({"width", "place"})
    ->Args({1280, 0})
    ->Args({1920, 0})
    ->Args({2400, 0})
    ->Args({1920, 1})
    ->Args({1920, 2})
    ->Args({1920, 3})
    ->Args({1920, 4})
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
