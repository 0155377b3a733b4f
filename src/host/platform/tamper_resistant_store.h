#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace host {

class Database;

/// The per-install secret that signs the values of a TamperResistantStore.
using TamperKey = std::array<unsigned char, 32>;

/// Integers that a player cannot edit by hand: each value is stored with an HMAC
/// (HMAC-SHA512-256) over its key and value, in the `tamper_resistant_prefs` table of a
/// Database. A value whose MAC does not match reads as absent and logs one warning naming
/// the key (once per key per run). Writes are single committed transactions.
class TamperResistantStore {
public:
    /// The key file's name in the data folder.
    static constexpr std::string_view kKeyFileName = "tamper.key";

    /// Creates the table when missing. The Database must outlive the store.
    TamperResistantStore(Database& database, const TamperKey& key);

    /// The key in keyFile, created (owner-only, 0600) with a random key when missing. A file
    /// that cannot be read or has the wrong length logs an error and is replaced, so the
    /// game goes on; values saved under the old key then read as absent.
    static TamperKey LoadOrCreateKey(const std::filesystem::path& keyFile);
    /// A random key kept only in memory, for a session whose values are not saved.
    static TamperKey EphemeralKey();

    /// The value under key, or fallback when absent or edited.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    /// Throws PreferencesError when the value cannot be saved.
    void SetInt(std::string_view key, std::int32_t value);
    /// False for an edited value, as for an absent one.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

private:
    std::optional<std::int32_t> Read(std::string_view key) const;
    std::string Mac(std::string_view key, std::int32_t value) const;

    Database& database_;
    TamperKey key_;
    mutable std::set<std::string, std::less<>> reportedKeys_;
};

/// Static access to the current tamper-resistant store. Until Use is given one, a store
/// over an in-memory database with an ephemeral key answers (nothing is saved).
class SecurePrefs {
public:
    /// nullptr returns to the in-memory store. The store must stay alive until replaced.
    static void Use(TamperResistantStore* store);
    static TamperResistantStore& Store();
    /// When set, a write the store refuses calls handler(key, message) and returns instead
    /// of throwing (as PlayerPrefs::SetWriteFailureHandler). Empty: it throws.
    static void SetWriteFailureHandler(
        std::function<void(std::string_view key, std::string_view message)> handler);

    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
};

}  // namespace host
