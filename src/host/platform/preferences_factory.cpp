#include "host/platform/preferences_factory.h"

#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "host/engine/log.h"
#include "host/platform/data_folder.h"
#include "host/platform/database.h"
#include "host/platform/sqlite_preferences.h"
#include "host/platform/storage_sync.h"
#include "host/platform/store_repair.h"
#include "host/platform/tamper_resistant_store.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCannotSave = "Progress cannot be saved: ";

std::unique_ptr<Database> InMemory() {
    return std::make_unique<Database>(fs::path(Database::kInMemory));
}

/// The protected values stored under a key that is gone start again: said once, by name,
/// instead of a warning per value that looks like tampering.
void ForgetValuesOfAMissingKey(Database& database, const fs::path& keyFile) {
    std::error_code error;
    if (fs::exists(keyFile, error) || !database.HasTable("tamper_resistant_prefs")) return;
    std::string names;
    Statement query(database, "SELECT key FROM tamper_resistant_prefs ORDER BY key");
    while (query.Step()) names += (names.empty() ? "\"" : ", \"") + query.ColumnText(0) + "\"";
    if (names.empty()) return;
    Log::Warning(fmt::format(
        "tamper-resistant store: the key file {} is missing, so the protected counters {} "
        "cannot be trusted and start again",
        keyFile.string(), names));
    database.Exec("DELETE FROM tamper_resistant_prefs");
}

// Everything on one database; keyFile absent means an ephemeral key (nothing is kept).
Stores Open(std::unique_ptr<Database> database, const std::optional<fs::path>& keyFile) {
    Stores stores;
    stores.database = std::move(database);
    stores.preferences = std::make_unique<SqlitePreferences>(*stores.database);
    if (keyFile) ForgetValuesOfAMissingKey(*stores.database, *keyFile);
    // After the database: when it cannot open, no key file is created for nothing.
    const TamperKey key = keyFile ? TamperResistantStore::LoadOrCreateKey(*keyFile)
                                  : TamperResistantStore::EphemeralKey();
    stores.tamperResistant = std::make_unique<TamperResistantStore>(*stores.database, key);
    stores.persistent = keyFile.has_value();
    return stores;
}

/// The key of a store opened for reading: the file's when it is there, never a new file.
TamperKey ExistingKey(const fs::path& keyFile) {
    std::string problem;
    const auto contents = DataFolder::ReadFile(keyFile, problem);
    if (!contents || contents->size() != TamperKey{}.size())
        return TamperResistantStore::EphemeralKey();
    TamperKey key;
    std::copy(contents->begin(), contents->end(), key.begin());
    return key;
}

/// Why the folder takes no writes, in a player's words where the system can tell.
std::string WhyNotWritable(const fs::path& folder, std::string_view storeMessage) {
    if (::access(folder.c_str(), W_OK) != 0) return "the data folder is read-only";
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < 64ULL * 1024) {
        return "the disk is full";
    }
    const auto cut = storeMessage.rfind(": ");
    return std::string(cut == std::string_view::npos ? storeMessage : storeMessage.substr(cut + 2));
}

/// The saved game, read but not written: it loads and plays; the phone services keep their
/// tables in memory.
Stores ReadOnlyStores(const fs::path& folder, const fs::path& file, const std::string& why) {
    Stores stores;
    stores.database = Database::OpenReadOnly(file, why, /*retryWrites=*/true);
    stores.preferences = std::make_unique<SqlitePreferences>(*stores.database);
    stores.tamperResistant = std::make_unique<TamperResistantStore>(
        *stores.database, ExistingKey(folder / TamperResistantStore::kKeyFileName));
    stores.scratch = InMemory();
    stores.readOnly = true;
    Log::Error(
        fmt::format("the saved game {} is read but this session's progress cannot be "
                    "saved: {}",
                    file.string(), why));
    stores.notices.push_back(std::string(kCannotSave) + why);
    return stores;
}

Stores MemoryStores(const fs::path& file, const std::string& why) {
    Log::Error(
        fmt::format("the progress of this session cannot be saved to {}: {}", file.string(), why));
    Stores stores = Open(InMemory(), std::nullopt);
    stores.notices.push_back(std::string(kCannotSave) + why);
    return stores;
}

/// A damaged file goes aside and what can be read of it comes into a new store.
std::optional<Stores> Repair(const fs::path& folder, const fs::path& file,
                             const std::string& problem) {
    std::string why;
    const std::optional<fs::path> aside = MoveDamagedAside(file, why);
    if (!aside) {
        // Left where it is; this session plays from what could be read, in memory.
        Stores stores =
            MemoryStores(file, "the saved game is damaged and cannot be moved (" + why + ")");
        SalvageRows(file, *stores.database);
        return stores;
    }
    try {
        Stores stores =
            Open(std::make_unique<Database>(file), folder / TamperResistantStore::kKeyFileName);
        const int rows = SalvageRows(*aside, *stores.database);
        Log::Warning(
            fmt::format("the saved game {} was damaged ({}); it is kept as {} and the {} "
                        "values that could be read were copied into a new one",
                        file.string(), problem, aside->string(), rows));
        stores.notices.push_back(fmt::format(
            "Your saved game was damaged and has been repaired; {}. The damaged file is kept as {}",
            rows > 0 ? "what could be read was kept" : "nothing in it could be read",
            aside->filename().string()));
        return stores;
    } catch (const PreferencesError&) {
        return std::nullopt;  // the normal open below says why
    }
}

}  // namespace

Stores::Stores() = default;
Stores::~Stores() = default;
Stores::Stores(Stores&&) noexcept = default;

Database& Stores::ServicesDatabase() const { return scratch ? *scratch : *database; }

Stores OpenStores(const fs::path& dataFolder) {
    // Where the platform keeps saves elsewhere (the browser's IndexedDB), a folder outside
    // that keeps them for this visit only.
    if (!StorageSync::Open(dataFolder))
        Log::Warning("saves: " + dataFolder.string() +
                     " is not in the browser's storage; progress there lasts this visit");
    const fs::path file = dataFolder / kStoreFileName;
    std::error_code error;
    const bool fileThere = fs::is_regular_file(file, error);
    if (!DataFolder::Ensure(dataFolder)) {
        if (fileThere) {
            try {
                return ReadOnlyStores(dataFolder, file, WhyNotWritable(dataFolder, ""));
            } catch (const PreferencesError&) {
            }
        }
        return MemoryStores(
            file, fmt::format("the data folder {} is not a writable folder", dataFolder.string()));
    }
    if (const StoreHealth health = CheckStoreFile(file); health.damaged) {
        if (std::optional<Stores> repaired = Repair(dataFolder, file, health.problem))
            return std::move(*repaired);
    }
    try {
        return Open(std::make_unique<Database>(file),
                    dataFolder / TamperResistantStore::kKeyFileName);
    } catch (const PreferencesError& e) {
        if (fs::is_regular_file(file, error)) {
            try {
                return ReadOnlyStores(dataFolder, file, WhyNotWritable(dataFolder, e.what()));
            } catch (const PreferencesError&) {
            }
        }
        return MemoryStores(file, e.what());
    }
}

std::optional<Stores> OpenStoresForReading(const fs::path& dataFolder, std::string& problem) {
    const fs::path file = dataFolder / kStoreFileName;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        problem = fmt::format("there is no saved game in {} (no {})", dataFolder.string(),
                              kStoreFileName);
        return std::nullopt;
    }
    try {
        Stores stores;
        stores.database = Database::OpenReadOnly(file, "the saved game is open for reading only",
                                                 /*retryWrites=*/false);
        stores.preferences = std::make_unique<SqlitePreferences>(*stores.database);
        stores.tamperResistant = std::make_unique<TamperResistantStore>(
            *stores.database, ExistingKey(dataFolder / TamperResistantStore::kKeyFileName));
        stores.readOnly = true;
        return stores;
    } catch (const PreferencesError& e) {
        problem = e.what();
        return std::nullopt;
    }
}

}  // namespace host
