#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/save_load/serialize_provider.h"

namespace Harlune::Common::SaveLoadSystem {

/// Saved texts as strings in the current preferences store (host::PlayerPrefs), under a
/// key equal to the storage name. Does not ask the store to flush.
class PrefsSerializeProvider : public SerializeProvider {
public:
    /// Success reports true. Failure reports false, then throws std::runtime_error with the
    /// store's message.
    void Write(std::string_view data, std::string_view fileName,
               std::function<void(bool)> isWriteDone) override;
    /// The string under the key, or the empty text when the key does not exist.
    std::string Read(std::string_view fileName) override;
    std::string KeepAside(std::string_view fileName, std::string_view text) override;

private:
    static std::string Path(std::string_view fileName) { return std::string(fileName); }
};

}  // namespace Harlune::Common::SaveLoadSystem
