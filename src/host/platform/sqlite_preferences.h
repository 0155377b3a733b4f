#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "host/platform/preferences.h"

namespace host {

class Database;

/// The real preferences store: one row per key in the `prefs` table of a Database. Each Set
/// is a single committed transaction, so once it returns the value is on disk and a crash
/// leaves either the old or the new value. Reads throw PreferencesError when the file cannot
/// be read (rather than passing an absent value off as a fresh game).
class SqlitePreferences : public PreferencesStore {
public:
    /// Creates the table when missing. The Database must outlive the store.
    explicit SqlitePreferences(Database& database);

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    std::map<std::string, PrefValue> All() const override;
    /// Every row that can be read, from the front and from the back of a damaged file;
    /// problem says what could not be read (empty when all could).
    std::map<std::string, PrefValue> All(std::string& problem) const;

private:
    Database& database_;
};

/// A preferences store in a std::map, for unit tests of pure logic; nothing is saved.
class MemoryPreferences : public PreferencesStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    std::map<std::string, PrefValue> All() const override;

private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace host
