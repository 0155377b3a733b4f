#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/save_load/serialize_provider.h"

namespace Harlune::Common::SaveLoadSystem {

/// Saved texts as whole files in the persistent data folder, named by the storage name
/// with no extension. A write replaces the file atomically (temporary file, fsync,
/// rename), so a crash leaves the old text or the new one, never a torn file. Until
/// host::DataFolder has a current folder every call fails.
class FileSerializeProvider : public SerializeProvider {
public:
    /// Success reports true. Failure reports false, then throws std::runtime_error with the
    /// failure's message.
    void Write(std::string_view data, std::string_view fileName,
               std::function<void(bool)> isWriteDone) override;
    /// The whole file. Throws std::runtime_error when it is missing or unreadable.
    std::string Read(std::string_view fileName) override;
    std::string KeepAside(std::string_view fileName, std::string_view text) override;

private:
    static std::filesystem::path Path(std::string_view fileName);
};

}  // namespace Harlune::Common::SaveLoadSystem
