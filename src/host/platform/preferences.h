#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace host {

/// A stored preference value: an integer or a text. A key holds one kind at a time.
using PrefValue = std::variant<std::int32_t, std::string>;

/// The key-value preferences store (integers and strings with defaults, has-key,
/// delete-key). A Set that returns has reached the store; a failed write throws
/// PreferencesError and leaves the previous value in place.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    /// The integer under key, or fallback when absent or holding a text.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    /// The text under key, or fallback when absent or holding an integer.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// Every stored key with its value, in key order (for `vonk prefs dump`).
    virtual std::map<std::string, PrefValue> All() const = 0;
};

class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Told of a write that a store refused: the key and the store's message.
using WriteFailureHandler = std::function<void(std::string_view key, std::string_view message)>;

/// Runs write; with a handler, a PreferencesError goes to it instead of out to the caller.
template <class Write>
void GuardWrite(const WriteFailureHandler& handler, std::string_view key, Write write) {
    if (!handler) return write();
    try {
        write();
    } catch (const PreferencesError& error) {
        handler(key, error.what());
    }
}

}  // namespace host
