#include "host/platform/preferences_factory.h"

#include <optional>

#include <fmt/format.h>

#include "host/engine/log.h"
#include "host/platform/data_folder.h"
#include "host/platform/database.h"
#include "host/platform/sqlite_preferences.h"
#include "host/platform/tamper_resistant_store.h"

namespace host {
namespace {

// Everything on one database; keyFile absent means an ephemeral key (nothing is kept).
Stores Open(const std::filesystem::path& file,
            const std::optional<std::filesystem::path>& keyFile) {
    Stores stores;
    stores.database = std::make_unique<Database>(file);
    stores.preferences = std::make_unique<SqlitePreferences>(*stores.database);
    // After the database: when it cannot open, no key file is created for nothing.
    const TamperKey key = keyFile ? TamperResistantStore::LoadOrCreateKey(*keyFile)
                                  : TamperResistantStore::EphemeralKey();
    stores.tamperResistant = std::make_unique<TamperResistantStore>(*stores.database, key);
    stores.persistent = keyFile.has_value();
    return stores;
}

}  // namespace

Stores::Stores() = default;
Stores::~Stores() = default;
Stores::Stores(Stores&&) noexcept = default;

Stores OpenStores(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / kStoreFileName;
    std::string reason;
    if (!DataFolder::Ensure(dataFolder)) {
        reason = fmt::format("the data folder {} is not a writable folder", dataFolder.string());
    } else {
        try {
            return Open(file, dataFolder / TamperResistantStore::kKeyFileName);
        } catch (const PreferencesError& e) {
            reason = e.what();
        }
    }
    Log::Error(fmt::format("the progress of this session cannot be saved to {}: {}", file.string(),
                           reason));
    return Open(std::filesystem::path(Database::kInMemory), std::nullopt);
}

}  // namespace host
