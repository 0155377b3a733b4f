#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace host {

class PreferencesStore;

/// Static access to the current plain preferences store, for game code that reads and
/// writes keys from anywhere. Until Use is given a store, an internal in-memory store
/// answers, so a call is never lost on a null store (it is just not saved).
class PlayerPrefs {
public:
    /// Makes store the current one; nullptr returns to the internal in-memory store. The
    /// store must stay alive until replaced.
    static void Use(PreferencesStore* store);
    static PreferencesStore& Store();
    /// When set, a Set that the store refuses calls handler(key, message) and returns
    /// instead of throwing, so the caller's work goes on (the program reports it to the
    /// player). Empty: it throws.
    static void SetWriteFailureHandler(
        std::function<void(std::string_view key, std::string_view message)> handler);

    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    /// Throws PreferencesError when the value cannot be saved (see SetWriteFailureHandler).
    static void SetInt(std::string_view key, std::int32_t value);
    /// Throws PreferencesError when the value cannot be saved (see SetWriteFailureHandler).
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    /// Throws PreferencesError when the key cannot be deleted (see SetWriteFailureHandler).
    static void DeleteKey(std::string_view key);
};

}  // namespace host
