/*
 * Keeps each saved text as one string in the preferences store. Writes and backups go to the store
 * object itself, reads go through PlayerPrefs, and a std::exception from either leaves as
 * std::runtime_error with the same message, the type SaveRecord catches.
 */
#include "common/save_load/prefs_serialize_provider.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "host/platform/player_prefs.h"
#include "host/platform/preferences.h"

namespace Harlune::Common::SaveLoadSystem {

void PrefsSerializeProvider::Write(std::string_view data, std::string_view fileName,
                                   std::function<void(bool)> isWriteDone) {
    // Carries the message past the catch, so the callback runs outside the try and its own
    // exception is not taken for a refused write.
    std::optional<std::string> failure;
    try {
        // The store itself, not PlayerPrefs: a refused write must reach this provider.
        host::PlayerPrefs::Store().SetString(Path(fileName), data);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (isWriteDone) isWriteDone(!failure);
    if (failure) throw std::runtime_error(*failure);
}

std::string PrefsSerializeProvider::Read(std::string_view fileName) {
    try {
        return host::PlayerPrefs::GetString(Path(fileName));
    } catch (const std::exception& error) {
        throw std::runtime_error(error.what());
    }
}

std::string PrefsSerializeProvider::KeepAside(std::string_view fileName, std::string_view text) {
    try {
        for (int n = 1;; ++n) {
            std::string key = Path(BackupName(fileName, n));
            if (!host::PlayerPrefs::HasKey(key)) {
                host::PlayerPrefs::Store().SetString(key, text);
                return key;
            }
            // The same text is already kept, so loading one unreadable record repeatedly adds no
            // further backups.
            if (host::PlayerPrefs::GetString(key) == text) return key;
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(error.what());
    }
}

}  // namespace Harlune::Common::SaveLoadSystem
