/*
 * Keeps integers in a table, each with a keyed hash (MAC) over its name and value, so that a row
 * changed without the secret key reads as absent. SetInt stores value and MAC together; Read
 * computes the MAC again and compares, and GetInt and HasKey both rely on it. SecurePrefs forwards
 * static calls to the store last given to Use, or to one in memory when there is none, and passes
 * its writes through GuardWrite with the shared failure handler.
 */
#include "host/platform/tamper_resistant_store.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <sodium.h>

#include "host/engine/log.h"
#include "host/platform/data_folder.h"
#include "host/platform/database.h"
#include "host/platform/preferences.h"

namespace host {
namespace {

// crypto_auth takes a bare pointer and reads this many bytes, so a key type of another size must
// not compile.
static_assert(std::tuple_size_v<TamperKey> == crypto_auth_KEYBYTES);

// Changing the layout of the signed message needs a new tag, or every stored value breaks.
constexpr std::string_view kMacTag = "vonk.tamper-resistant-int.v1";

// May be called again and again: sodium_init returns 1 when it has already run, and only a
// negative result is a failure.
void InitSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// Lowest byte first on every machine, so a stored MAC does not depend on byte order: 258 in 4
// bytes is 02 01 00 00.
void AppendLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

TamperResistantStore::TamperResistantStore(Database& database, const TamperKey& key)
    : database_(database), key_(key) {
    InitSodium();
    if (database_.ReadOnly()) return;  // read, never written
    database_.Exec(
        "CREATE TABLE IF NOT EXISTS tamper_resistant_prefs("
        "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, mac TEXT NOT NULL)");
}

TamperKey TamperResistantStore::LoadOrCreateKey(const std::filesystem::path& keyFile) {
    InitSodium();
    std::string problem;
    std::error_code error;
    if (std::filesystem::exists(keyFile, error)) {
        const auto contents = DataFolder::ReadFile(keyFile, problem);
        // The size must match exactly, because the copy below writes into a fixed array without a
        // bound of its own.
        if (contents && contents->size() == TamperKey{}.size()) {
            TamperKey key;
            std::copy(contents->begin(), contents->end(), key.begin());
            return key;
        }
        // When the read itself failed, problem already holds the reason from ReadFile.
        if (contents) problem = fmt::format("holds {} bytes instead of 32", contents->size());
        Log::Error(fmt::format(
            "tamper-resistant store: key file {} cannot be used ({}); creating a new key, so "
            "protected values saved before read as absent",
            keyFile.string(), problem));
    }
    // A first run, with no key file yet, comes straight here without an error in the log.
    TamperKey key = EphemeralKey();
    const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size());
    // A failed write is logged but not fatal: the key still works for as long as this run holds
    // it.
    if (!DataFolder::WriteFileAtomically(keyFile, bytes, problem)) {
        Log::Error(fmt::format(
            "tamper-resistant store: cannot write key file {} ({}); protected values of this "
            "session will read as absent in the next one",
            keyFile.string(), problem));
    }
    return key;
}

// A random key that is not saved here; values signed with it can be checked only while the caller
// keeps it.
TamperKey TamperResistantStore::EphemeralKey() {
    InitSodium();
    TamperKey key;
    crypto_auth_keygen(key.data());
    return key;
}

std::string TamperResistantStore::Mac(std::string_view key, std::int32_t value) const {
    // Length-prefixed key, so no two (key, value) pairs share a message.
    std::string message(kMacTag);
    // For key "hp" and value 5 the tag is followed by 02 and seven zero bytes, then hp, then 05 00
    // 00 00.
    AppendLittleEndian(message, key.size(), 8);
    message.append(key);
    // Negative values go in as their 32-bit pattern: -1 is FF FF FF FF.
    AppendLittleEndian(message, static_cast<std::uint32_t>(value), 4);
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                key_.data());
    // Two hex digits for each byte and one place for the ending zero.
    char hex[crypto_auth_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

std::optional<std::int32_t> TamperResistantStore::Read(std::string_view key) const {
    Statement query(database_, "SELECT value, mac FROM tamper_resistant_prefs WHERE key = ?");
    query.Bind(1, key);
    if (!query.Step()) return std::nullopt;
    const std::int64_t value = query.ColumnInt64(0);
    // The MAC covers 32 bits only, so the range is checked first: 4294967301 would narrow to 5 and
    // match the MAC of 5.
    const bool inRange = value >= std::numeric_limits<std::int32_t>::min() &&
                         value <= std::numeric_limits<std::int32_t>::max();
    const std::string stored = query.ColumnText(1);
    const std::string expected = inRange ? Mac(key, static_cast<std::int32_t>(value)) : "";
    // Sizes are compared first, since sodium_memcmp reads the same number of bytes from both
    // sides. Its time does not depend on where they differ.
    if (inRange && stored.size() == expected.size() &&
        sodium_memcmp(stored.data(), expected.data(), expected.size()) == 0) {
        return static_cast<std::int32_t>(value);
    }
    // insert reports true only for a key not seen before, so each key is warned about once per
    // store object.
    if (reportedKeys_.insert(std::string(key)).second) {
        Log::Warning(fmt::format(
            "tamper-resistant store: the value of \"{}\" was changed outside the game; it "
            "reads as absent",
            key));
    }
    return std::nullopt;
}

std::int32_t TamperResistantStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return Read(key).value_or(fallback);
}

void TamperResistantStore::SetInt(std::string_view key, std::int32_t value) {
    try {
        Statement upsert(database_,
                         "INSERT OR REPLACE INTO tamper_resistant_prefs(key, value, mac) "
                         "VALUES(?, ?, ?)");
        // The key is part of the MAC, so a value and MAC copied from another key's row do not
        // match.
        upsert.Bind(1, key).Bind(2, std::int64_t{value}).Bind(3, Mac(key, value));
        upsert.Run();
    } catch (const PreferencesError& e) {
        throw PreferencesError(
            fmt::format("cannot save protected value \"{}\": {}", key, e.what()));
    }
}

// Goes by the MAC and not just the row, so it agrees with GetInt on what is absent.
bool TamperResistantStore::HasKey(std::string_view key) const { return Read(key).has_value(); }

// Does not check the MAC, so a row that reads as absent can be removed too.
void TamperResistantStore::DeleteKey(std::string_view key) {
    try {
        Statement remove(database_, "DELETE FROM tamper_resistant_prefs WHERE key = ?");
        remove.Bind(1, key);
        remove.Run();
    } catch (const PreferencesError& e) {
        throw PreferencesError(
            fmt::format("cannot delete protected value \"{}\": {}", key, e.what()));
    }
}

namespace {

// A pointer to a store owned elsewhere, null until Use sets it.
TamperResistantStore*& CurrentSecure() {
    static TamperResistantStore* current = nullptr;
    return current;
}

TamperResistantStore& FallbackSecure() {
    // The order of the members matters: store refers to database, so database is built first and
    // destroyed last.
    struct InMemory {
        Database database{std::filesystem::path(Database::kInMemory)};
        TamperResistantStore store{database, TamperResistantStore::EphemeralKey()};
    };
    // Built on the first call that needs it; its values are gone when the process ends.
    static InMemory fallback;
    return fallback.store;
}

WriteFailureHandler& SecureFailureHandler() {
    static WriteFailureHandler handler;
    return handler;
}

}  // namespace

void SecurePrefs::SetWriteFailureHandler(
    std::function<void(std::string_view key, std::string_view message)> handler) {
    SecureFailureHandler() = std::move(handler);
}

// The store must stay alive while it is in use; nullptr switches back to the one in memory.
void SecurePrefs::Use(TamperResistantStore* store) { CurrentSecure() = store; }

// Looked up on every call, so a change by Use counts from the next call on.
TamperResistantStore& SecurePrefs::Store() {
    return CurrentSecure() ? *CurrentSecure() : FallbackSecure();
}

std::int32_t SecurePrefs::GetInt(std::string_view key, std::int32_t fallback) {
    return Store().GetInt(key, fallback);
}

void SecurePrefs::SetInt(std::string_view key, std::int32_t value) {
    // Only writes go through GuardWrite; what a read throws reaches the caller.
    GuardWrite(SecureFailureHandler(), key, [&] { Store().SetInt(key, value); });
}

bool SecurePrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void SecurePrefs::DeleteKey(std::string_view key) {
    GuardWrite(SecureFailureHandler(), key, [&] { Store().DeleteKey(key); });
}

}  // namespace host
