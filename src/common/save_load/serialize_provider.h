#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Harlune::Common::SaveLoadSystem {

/// Strategy for where saved texts live; designer-created, shared by several savers and
/// loaders. Every call is synchronous and completes before it returns.
class SerializeProvider {
public:
    virtual ~SerializeProvider() = default;

    /// Stores data under fileName, replacing what was there, and reports through
    /// isWriteDone (which may be empty) once: true when stored. A failed write reports false
    /// and then throws std::runtime_error carrying the failure's message.
    virtual void Write(std::string_view data, std::string_view fileName,
                       std::function<void(bool)> isWriteDone) = 0;
    /// The text stored under fileName. Throws std::runtime_error when it cannot be read.
    virtual std::string Read(std::string_view fileName) = 0;
    /// Keeps a text that could not be read under a free backup name derived from
    /// fileName ("<name>.unreadable", then "<name>.unreadable.2", ...) and returns that
    /// name. An earlier backup is never overwritten; one holding the same text is reused.
    /// Throws std::runtime_error when the text cannot be stored.
    virtual std::string KeepAside(std::string_view fileName, std::string_view text) = 0;
};

/// The n-th backup name of fileName: "<name>.unreadable" for 1, "<name>.unreadable.<n>"
/// after that.
inline std::string BackupName(std::string_view fileName, int n) {
    std::string name = std::string(fileName) + ".unreadable";
    if (n > 1) name += "." + std::to_string(n);
    return name;
}

}  // namespace Harlune::Common::SaveLoadSystem
