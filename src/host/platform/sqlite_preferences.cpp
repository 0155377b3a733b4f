/*
 * Stores integer and text preferences by key, either as rows of the prefs table or in a map that
 * lasts as long as its object. In a row, kind says whether ivalue or svalue holds the value; Write
 * fills the three and ReadRow decodes them, so both must change together. GetInt and GetString
 * return the fallback for an absent key and for a value of the other type alike.
 */
#include "host/platform/sqlite_preferences.h"

#include <limits>
#include <optional>

#include <fmt/format.h>

#include "host/platform/database.h"

namespace host {
namespace {

// Values of the `kind` column.
constexpr std::int64_t kKindInt = 0;
// Both kind numbers are in stored rows, so renumbering them would make existing values read
// wrongly.
constexpr std::int64_t kKindText = 1;

// Reads the one row of key; nullopt when absent or of a kind this build does not know.
std::optional<PrefValue> ReadRow(Statement& row) {
    // Columns go by position, so a query passed here selects kind, ivalue, svalue first; All adds
    // key as column 3.
    const std::int64_t kind = row.ColumnInt64(0);
    if (kind == kKindText) return PrefValue(row.ColumnText(2));
    if (kind != kKindInt) return std::nullopt;
    const std::int64_t value = row.ColumnInt64(1);
    // Only a hand-edited file holds an integer outside the stored range.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        // 2147483648 is one above the int32 range and reads as absent, where a plain cast would
        // turn it into -2147483648.
        return std::nullopt;
    }
    return PrefValue(static_cast<std::int32_t>(value));
}

std::optional<PrefValue> Read(Database& database, std::string_view key) {
    Statement query(database, "SELECT kind, ivalue, svalue FROM prefs WHERE key = ?");
    query.Bind(1, key);
    if (!query.Step()) return std::nullopt;
    return ReadRow(query);
}

void Write(Database& database, std::string_view key, const PrefValue& value) {
    try {
        // A single statement in autocommit mode is one transaction: durable once Run returns.
        Statement upsert(database,
                         "INSERT OR REPLACE INTO prefs(key, kind, ivalue, svalue) "
                         "VALUES(?, ?, ?, ?)");
        upsert.Bind(1, key);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            // REPLACE puts in a whole new row, with the column of the other type null: key "a" set
            // to 7 becomes ("a", 0, 7, NULL), whatever it held before.
            upsert.Bind(2, kKindInt).Bind(3, std::int64_t{*number}).BindNull(4);
        } else {
            upsert.Bind(2, kKindText).BindNull(3).Bind(4, std::get<std::string>(value));
        }
        upsert.Run();
    } catch (const PreferencesError& e) {
        // The same exception type goes out again, now naming the key.
        throw PreferencesError(fmt::format("cannot save preference \"{}\": {}", key, e.what()));
    }
}

}  // namespace

SqlitePreferences::SqlitePreferences(Database& database) : database_(database) {
    // A store opened for reading is never written, not even with an empty table.
    if (database_.ReadOnly()) return;
    database_.Exec(
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT)");
}

std::int32_t SqlitePreferences::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto value = Read(database_, key);
    // No conversion between types: the stored text "5" gives the fallback here, not 5.
    const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return number ? *number : fallback;
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view fallback) const {
    auto value = Read(database_, key);
    auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? std::move(*text) : std::string(fallback);
}

void SqlitePreferences::SetInt(std::string_view key, std::int32_t value) {
    Write(database_, key, value);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    Write(database_, key, std::string(value));
}

// Asks only for the row, so a row of unknown kind counts as present though the getters return the
// fallback.
bool SqlitePreferences::HasKey(std::string_view key) const {
    Statement query(database_, "SELECT 1 FROM prefs WHERE key = ?");
    query.Bind(1, key);
    return query.Step();
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    try {
        Statement remove(database_, "DELETE FROM prefs WHERE key = ?");
        remove.Bind(1, key);
        remove.Run();
    } catch (const PreferencesError& e) {
        throw PreferencesError(fmt::format("cannot delete preference \"{}\": {}", key, e.what()));
    }
}

std::map<std::string, PrefValue> SqlitePreferences::All() const {
    std::map<std::string, PrefValue> all;
    Statement query(database_, "SELECT kind, ivalue, svalue, key FROM prefs");
    while (query.Step()) {
        if (auto value = ReadRow(query)) all.emplace(query.ColumnText(3), std::move(*value));
    }
    return all;
}

std::map<std::string, PrefValue> SqlitePreferences::All(std::string& problem) const {
    std::map<std::string, PrefValue> all;
    problem.clear();
    // The second pass runs only if the first throws, and comes from the other end: with nine rows
    // and damage at the fifth, the first can give rows 1 to 4 and the second 9 down to 6.
    for (const char* order : {"", " ORDER BY rowid DESC"}) {
        try {
            Statement query(database_,
                            std::string("SELECT kind, ivalue, svalue, key FROM prefs") + order);
            while (query.Step()) {
                // emplace keeps an entry that is already there, so a row met in both passes is
                // taken once.
                if (auto value = ReadRow(query))
                    all.emplace(query.ColumnText(3), std::move(*value));
            }
            return all;  // read to the end: nothing was missed
        } catch (const PreferencesError& e) {
            if (problem.empty()) problem = e.what();
        }
    }
    return all;
}

std::int32_t MemoryPreferences::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    const auto* number = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return number ? *number : fallback;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    const auto* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : std::string(fallback);
}

void MemoryPreferences::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferences::HasKey(std::string_view key) const { return values_.contains(key); }

void MemoryPreferences::DeleteKey(std::string_view key) {
    // Erasing by key would need a std::string before C++23; find takes the view as it is, because
    // the map compares with std::less<>.
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

std::map<std::string, PrefValue> MemoryPreferences::All() const {
    // Copied by range, as the member map has another comparator and so another type than the
    // result.
    return {values_.begin(), values_.end()};
}

}  // namespace host
