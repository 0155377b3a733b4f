// Saving and loading the game's records on the real SQLite store with durable writes, and
// the peak memory of a headless start to the main menu.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/save_load/data_saver.h"
#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game_state/data_manager.h"
#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/scene_manager.h"
#include "host/platform/data_folder.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/tamper_resistant_store.h"
#include "scratch_stores.h"

namespace {

namespace fs = std::filesystem;
using namespace Harlune::Common::SaveLoadSystem;

/// A data folder with real stores and the shipped design tables, for one benchmark.
struct Bench {
    // Declared first, so it is built before the other members and destroyed after them: its
    // constructor opens the stores and makes them current for PlayerPrefs and SecurePrefs, and its
    // destructor deletes the folder.
    ScratchStores scratch;
    std::shared_ptr<GameAssets> assets;
    JsonSerializeSettings settings;
    PrefsSerializeProvider provider;
    std::shared_ptr<SpinWheelEQ> wheel = std::make_shared<SpinWheelEQ>();
    std::shared_ptr<GiftData> gifts = std::make_shared<GiftData>();

    Bench() {
        host::Log::SetPrinting(false);
        RegisterResourceRoots(VONK_ASSETS_DIR);
        assets = GameAssets::Create(LoadDesignTables(VONK_ASSETS_DIR));
        // Adds one live entry per designed skin. The fixed indexes below depend on this: the gift
        // loop reads up to skins[11], so the table needs at least 12 entries.
        for (const auto& skin : assets->design.costumes->skins)
            assets->realTimeCostumeData->skins.push_back(EquipmentModelRealTime::FromDesign(*skin));
        // The wheel and the gifts hold pointers to entries of the tables, not copies, so changing
        // a gift's skin also changes that skin in the costume table.
        wheel->equipmentModel = assets->realTimeCostumeData->skins[3];
        wheel->weaponModel = assets->design.weapons->weapons[2];
        for (int i = 7; i < 12; ++i)
            gifts->giftModels.push_back(assets->realTimeCostumeData->skins[i]);
        assets->playerData->levelUnlock = 5;
        assets->playerData->live = 3;
    }
    // The record arrives as a BaseData pointer, so T cannot be deduced; callers must name the
    // record's real type.
    template <class T>
    void Save(const BaseData* record) {
        SaveRecord<T>(&settings, &provider, record, [](bool) {});
    }
    void SaveAll() {
        Save<PlayerData>(assets->playerData.get());
        Save<SettingData>(assets->settingData.get());
        Save<RealTimeCostumeData>(assets->realTimeCostumeData.get());
        Save<WeaponData>(assets->design.weapons.get());
        Save<SpinWheelEQ>(wheel.get());
        Save<GiftData>(gifts.get());
    }
};

/// Reports the 99th percentile of the per-iteration times, in milliseconds.
void ReportP99(benchmark::State& state, std::vector<double>& ms) {
    // Without samples, size() - 1 would wrap around and back() would read an empty vector.
    if (ms.empty()) return;
    // Sorts the caller's vector in place, so the order of the iterations is lost.
    std::sort(ms.begin(), ms.end());
    // The index is rounded down: 150 samples give 148.5, so ms[148], the second largest; 50 give
    // 49, the largest.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
    state.counters["max_ms"] = ms.back();
}

// Runs f once on the monotonic clock, which adjustments of the system time do not move, and keeps
// fractions of a millisecond.
template <class F>
double TimeMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_SaveOneRecord(benchmark::State& state) {
    Bench bench;
    std::vector<double> ms;
    for (auto _ : state) {
        ++bench.assets->playerData->coin;  // a new text each time, or SQLite writes nothing
        ms.push_back(TimeMs([&] { bench.Save<PlayerData>(bench.assets->playerData.get()); }));
    }
    ReportP99(state, ms);
}
BENCHMARK(BM_SaveOneRecord)->Unit(benchmark::kMicrosecond);

void BM_SaveTheSkinTable(benchmark::State& state) {
    Bench bench;
    std::vector<double> ms;
    auto& skins = bench.assets->realTimeCostumeData->skins;
    size_t i = 0;
    for (auto _ : state) {
        // Flips one skin per save and moves on to the next, so consecutive texts differ. With 12
        // skins, save 0 flips skin 0 and save 12 flips it back.
        skins[i % skins.size()]->isUnlock = !skins[i % skins.size()]->isUnlock;
        ++i;
        ms.push_back(TimeMs(
            [&] { bench.Save<RealTimeCostumeData>(bench.assets->realTimeCostumeData.get()); }));
    }
    ReportP99(state, ms);
}
BENCHMARK(BM_SaveTheSkinTable)->Unit(benchmark::kMicrosecond);

void BM_SaveEveryRecordOnce(benchmark::State& state) {
    Bench bench;
    std::vector<double> ms;
    for (auto _ : state) {
        // These changes touch all six records between saves: the weapon is shared by the wheel and
        // the weapon table, and the first gift is skins[7] of the costume table.
        ++bench.assets->playerData->coin;
        bench.assets->settingData->isMusic = !bench.assets->settingData->isMusic;
        bench.wheel->weaponModel->isUse = !bench.wheel->weaponModel->isUse;
        bench.gifts->giftModels[0]->isUnlock = !bench.gifts->giftModels[0]->isUnlock;
        bench.assets->realTimeCostumeData->skins[1]->isUse =
            !bench.assets->realTimeCostumeData->skins[1]->isUse;
        ms.push_back(TimeMs([&] { bench.SaveAll(); }));
    }
    ReportP99(state, ms);
}
BENCHMARK(BM_SaveEveryRecordOnce)->Unit(benchmark::kMicrosecond);

/// The data manager's whole start-up: every record loaded, the skin table merged and saved.
void BM_StartUpLoad(benchmark::State& state) {
    Bench bench;
    // Fills the store first, so that even the first start finds saved records to load.
    bench.SaveAll();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        // A new engine, scene and set of components for each iteration, built while the timer is
        // paused.
        host::Engine engine;
        host::SceneManager::AddToBuild("Bench", [](host::Scene&) {});
        host::SceneManager::LoadScene("Bench");
        host::GameObject* go = host::CreateGameObject("DataManager");
        auto* manager = go->AddComponent<DataManager>();
        auto* loader = go->AddComponent<DataLoader>();
        auto* saver = go->AddComponent<DataSaver>();
        loader->settings = saver->settings = bench.assets->jsonSettings;
        loader->provider = saver->provider = bench.assets->prefsProvider;
        manager->dataLoader = loader;
        manager->dataSaver = saver;
        manager->costumesData = bench.assets->design.costumes;
        // The manager gets new record objects each time, so nothing loaded by the previous
        // iteration is left in them.
        manager->realTimeCostumeData = std::make_shared<RealTimeCostumeData>();
        manager->realTimeSelectSkin = std::make_shared<RealTimeEquipment>();
        manager->weaponData = bench.assets->design.weapons;
        manager->temporaryWeaponData = std::make_shared<WeaponData>();
        manager->weaponSelected = std::make_shared<Weapon>();
        manager->playerData = std::make_shared<PlayerData>();
        manager->settingData = std::make_shared<SettingData>();
        state.ResumeTiming();
        // Start is called directly instead of through an engine frame, so the sample holds its
        // work alone.
        ms.push_back(TimeMs([&] { manager->Start(); }));
        state.PauseTiming();
        // Vary what is stored, so the next start merges and writes a different table.
        auto table = bench.assets->realTimeCostumeData;
        // This is the benchmark's own table, not the one given to the manager, so the change
        // reaches the next start only through the store.
        table->skins[2]->isUnlock = !table->skins[2]->isUnlock;
        bench.Save<RealTimeCostumeData>(table.get());
        state.ResumeTiming();
    }
    ReportP99(state, ms);
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMicrosecond);

/// Peak resident memory of `vonk --headless --seconds 2` from a fresh data folder.
void BM_HeadlessStartPeakMemory(benchmark::State& state) {
    long peakKb = 0;
    for (auto _ : state) {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array, made anew
        // for each run.
        char pattern[] = "/tmp/vonk-bench-run-XXXXXX";
        const std::string dir = ::mkdtemp(pattern);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(VONK_BINARY, "vonk", "--headless", "--seconds", "2", "--data-dir", dir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        // wait4 fills usage for this one child, so the benchmark's own memory is not counted; the
        // largest run is kept.
        peakKb = std::max(peakKb, usage.ru_maxrss);
        fs::remove_all(dir);
    }
    // Linux gives ru_maxrss in kilobytes, so 51200 becomes 50 MB.
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
// The count is fixed because each run is a whole program start lasting seconds.
BENCHMARK(BM_HeadlessStartPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
