#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Database;
class PreferencesStore;
class TamperResistantStore;

/// The saved-data stores of one session. Members are destroyed in reverse order, so the
/// stores go before the Database they use. Keep it alive while anything (PlayerPrefs,
/// SecurePrefs) points at its stores.
struct Stores {
    /// The store file, opened for writing or (readOnly) for reading only, or a private
    /// in-memory database when there is nothing to read and nowhere to write; never null.
    std::unique_ptr<Database> database;
    /// A SqlitePreferences over database.
    std::unique_ptr<PreferencesStore> preferences;
    std::unique_ptr<TamperResistantStore> tamperResistant;
    /// For the phone services' tables (analytics, notifications) when database cannot take
    /// them: an in-memory database. Null when they go into database.
    std::unique_ptr<Database> scratch;
    /// False when nothing of this session reaches the disk.
    bool persistent = false;
    /// True when the saved game was read but nothing can be written to it (a read-only
    /// folder, a full disk); each write still tries to reopen the file for writing.
    bool readOnly = false;
    /// What the player should be told about the saved game, once (a repaired file, progress
    /// that cannot be saved).
    std::vector<std::string> notices;

    /// Where the phone services keep their tables this session.
    Database& ServicesDatabase() const;

    Stores();
    ~Stores();
    Stores(Stores&&) noexcept;
};

/// The store file's name in the data folder.
inline constexpr std::string_view kStoreFileName = "vonk.sqlite";

/// Opens `<dataFolder>/vonk.sqlite` and `<dataFolder>/tamper.key` for the game, creating the
/// folder when missing. The file is checked first: a damaged one (not a database, failing
/// sqlite's quick check, or tables of another layout) is renamed aside to
/// `vonk.sqlite.damaged` (never overwritten, never deleted; .2, .3, ... after it), a new
/// store is made and every row that can still be read is copied into it. A file that
/// cannot be opened for writing (a read-only folder, a full disk) is opened for reading:
/// the progress loads and plays, and nothing is written over it. Only when there is no
/// file to read and nowhere to write do the stores live in memory. Every such case logs
/// one line and adds a notice. A missing key file with protected values stored logs one
/// warning naming the counters that start again.
Stores OpenStores(const std::filesystem::path& dataFolder);

/// Opens an existing store for reading only (the `vonk prefs dump`, `analytics` and
/// `notifications` tools): never creates a folder, a file or a key, never writes. nullopt
/// with the reason in problem when there is no store to read.
std::optional<Stores> OpenStoresForReading(const std::filesystem::path& dataFolder,
                                           std::string& problem);

}  // namespace host
