// The peak memory of the real program (the largest resident set it reached, from the kernel's
// account at its exit) at the main menu and in level 1, in a window at 1280x720, 1920x1080
// and 2400x1080 and headless. Each case runs three times on one data folder: the first run
// draws every piece of art (cold), the second reads it back from the art cache (warm), the
// third has the zoom steps of popups that the second met first cached too (later: a player's
// every later start). The later run's own account of where its memory lies at the end is
// reported too, in megabytes: libraries, window (the surface shared with the display),
// program, heap (in use and free), textures, text, the copy of the scene under a popup's dim
// and the raster cache.
// Windows need a display: xvfb-run -a -s "-screen 0 2400x1080x24".
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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

/// The environment for the program: without a session bus (under xvfb-run) libdbus would fork
/// a helper to start one, and a forked child's resident set, counted in the program's own
/// peak, is that of the whole program at the moment of the fork.
std::vector<char*> ProgramEnvironment() {
    std::vector<char*> env;
    bool bus = false;
    for (char** e = environ; *e; ++e) {
        bus = bus || std::strncmp(*e, "DBUS_SESSION_BUS_ADDRESS=", 25) == 0;
        env.push_back(*e);
    }
    static char noBus[] = "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent";
    if (!bus) env.push_back(noBus);
    env.push_back(nullptr);
    return env;
}

/// Runs vonk with the arguments, its stderr into errFile; its peak resident set in
/// megabytes, or a negative number when it did not end well.
double PeakMegabytes(const std::vector<std::string>& args, const std::string& errFile) {
    std::vector<char*> argv{const_cast<char*>(VONK_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    std::vector<char*> env = ProgramEnvironment();
    const int spawned = posix_spawn(&pid, VONK_BINARY, &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

/// The figures of the run's "memory:" line, by name ("libraries", "heap", "in use", ...).
std::map<std::string, double> MemoryLine(const std::string& errFile) {
    std::ifstream in(errFile);
    std::map<std::string, double> figures;
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("memory: ");
        if (at == std::string::npos) continue;
        // "name number" pairs apart by commas and parentheses.
        std::string name;
        for (std::size_t i = at + 8; i < line.size();) {
            if (std::isdigit(static_cast<unsigned char>(line[i]))) {
                std::size_t used = 0;
                const double value = std::stod(line.substr(i), &used);
                while (!name.empty() && name.back() == ' ') name.pop_back();
                if (!name.empty() && !figures.count(name)) figures[name] = value;
                name.clear();
                i += used;
            } else if (line[i] == ',' || line[i] == '(' || line[i] == ')') {
                name.clear();
                ++i;
            } else {
                if (!(name.empty() && line[i] == ' ')) name += line[i];
                ++i;
            }
        }
    }
    return figures;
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
    args.emplace_back("--verbose");  // for the run's account of its memory
    const std::string err = (data / "stderr.txt").string();
    // The level is played for some seconds after its fade; the menu is left idle as long.
    args.insert(args.end(), {"--seconds", where == kLevel ? "10" : "6"});
    double cold = 0, warm = 0, later = 0;
    std::map<std::string, double> figures;
    for (auto _ : state) {
        cold = PeakMegabytes(args, err);
        warm = PeakMegabytes(args, err);
        later = PeakMegabytes(args, err);
        figures = MemoryLine(err);
    }
    fs::remove_all(data);
    if (cold < 0 || warm < 0 || later < 0) {
        state.SkipWithError("the program did not end well");
        return;
    }
    state.counters["peak_MB"] = cold;
    state.counters["warm_peak_MB"] = warm;
    state.counters["later_peak_MB"] = later;
    for (const char* name : {"libraries", "window", "program", "heap", "in use", "free", "textures",
                             "text", "scene copy", "raster cache"}) {
        std::string counter = std::string("end_") + name;
        for (char& c : counter)
            if (c == ' ') c = '_';
        if (figures.count(name)) state.counters[counter] = figures[name];
    }
}
BENCHMARK(BM_PeakMemory)
    ->ArgNames({"level", "width"})
    ->ArgsProduct({{0, 1}, {0, 1280, 1920, 2400}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
