// Cost of saving and loading records on the real preferences store with durable writes
// (WAL, synchronous=FULL), in a temporary folder on the disk the temp folder lives on.
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): POSIX mkdtemp

#include "host/platform/database.h"
#include "host/platform/sqlite_preferences.h"

namespace {

// A fresh store in its own temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vonk-bench-XXXXXX").string();
        // mkdtemp fills in the X's inside the string itself, so folder_ can take its path only
        // after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        // The database comes first because the preferences are built on a reference to it.
        db_ = std::make_unique<host::Database>(folder_ / "vonk.sqlite");
        prefs_ = std::make_unique<host::SqlitePreferences>(*db_);
    }
    // Tears down in reverse: the preferences, the database they refer to, then the folder. The
    // error_code overload keeps a failed removal from throwing out of a destructor.
    ~BenchStore() {
        prefs_.reset();
        db_.reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    host::SqlitePreferences& Prefs() { return *prefs_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<host::Database> db_;
    std::unique_ptr<host::SqlitePreferences> prefs_;
};

// A JSON record of about `bytes` bytes whose first member is a version number.
std::string Record(std::size_t bytes, long version) {
    // The ten zero-padded digits start at offset 11, right after {"version":, which is where
    // SetVersion overwrites them.
    std::string text = fmt::format(R"({{"version":{:010},"items":[)", version);
    // An item here takes under 40 characters, so the margin keeps the finished record just below
    // the size asked for: 1024 gives between 985 and 1023 bytes.
    for (int i = 0; text.size() + 40 < bytes; ++i) {
        text += fmt::format(R"({{"id":{},"unlock":{},"level":{}}},)", i, i % 2 == 0, i % 50);
    }
    // Turns the last item's comma into the closing bracket. This needs at least one item, so bytes
    // must exceed 71 (a 31-character opening plus the margin).
    text.back() = ']';
    text += '}';
    return text;
}

// Rewrites the version digits in place: every save differs, so every save reaches the disk.
void SetVersion(std::string& record, long version) {
    // Same width as in Record, so the record's length stays constant; a version of more than ten
    // digits would run over the JSON that follows.
    const std::string digits = fmt::format("{:010}", version);
    std::copy(digits.begin(), digits.end(), record.begin() + 11);
}

// Sorts the caller's samples in place, so their order in time is lost.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        // The index is cut down to a whole number and capped at the last sample: of 10 samples,
        // p50 reads index 5 and p99 index 9, the largest.
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// Times each call of body by itself, because the library's own figure is an average and can't give
// percentiles.
template <typename Body>
void TimeEach(benchmark::State& state, std::vector<double>& micros, Body&& body) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
}

void BM_SetStringDurable(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    BenchStore store;
    std::string record = Record(bytes, 0);
    long version = 0;
    std::vector<double> micros;
    TimeEach(state, micros, [&] {
        // Counts from 1, as the record starts with version 0, so even the first save differs.
        SetVersion(record, ++version);
        store.Prefs().SetString("PlayerData", record);
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SetStringDurable)->Arg(1024)->Arg(5120)->Unit(benchmark::kMicrosecond);

void BM_ReadSixRecords(benchmark::State& state) {
    static constexpr std::array<const char*, 6> kKeys = {"PlayerData",          "SettingData",
                                                         "RealTimeCostumeData", "WeaponData",
                                                         "SpinWheelEQ",         "GiftData"};
    static constexpr std::array<std::size_t, 6> kSizes = {900, 300, 5000, 1500, 400, 700};
    BenchStore store;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // Filled before TimeEach, so the writes stay out of the samples.
        store.Prefs().SetString(kKeys[i], Record(kSizes[i], 1));
    }
    std::vector<double> micros;
    TimeEach(state, micros, [&] {
        // One sample covers all six reads; DoNotOptimize keeps the compiler from dropping the
        // unused results.
        for (const char* key : kKeys) benchmark::DoNotOptimize(store.Prefs().GetString(key));
    });
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_ReadSixRecords)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
