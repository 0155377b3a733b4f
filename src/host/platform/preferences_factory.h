#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace host {

class Database;
class PreferencesStore;
class TamperResistantStore;

/// The saved-data stores of one session. Members are destroyed in reverse order, so the
/// stores go before the Database they use. Keep it alive while anything (PlayerPrefs,
/// SecurePrefs) points at its stores.
struct Stores {
    /// The store file, or a private in-memory database when the session cannot be saved;
    /// never null. Other tables (analytics, notifications) go here too.
    std::unique_ptr<Database> database;
    /// A SqlitePreferences over database.
    std::unique_ptr<PreferencesStore> preferences;
    std::unique_ptr<TamperResistantStore> tamperResistant;
    /// False when everything lives in memory and is lost at exit.
    bool persistent = false;

    Stores();
    ~Stores();
    Stores(Stores&&) noexcept;
};

/// The store file's name in the data folder.
inline constexpr std::string_view kStoreFileName = "vonk.sqlite";

/// Opens `<dataFolder>/vonk.sqlite` and `<dataFolder>/tamper.key`, creating the folder when
/// missing. When the folder is not writable or the file cannot be opened, logs one error
/// naming the file and why, and returns working in-memory stores, so the game still starts.
Stores OpenStores(const std::filesystem::path& dataFolder);

}  // namespace host
