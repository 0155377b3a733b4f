/*
 * Keeps each saved text as its own file in the current data folder and reports file failures as
 * std::runtime_error. Write and KeepAside share a helper that returns a failure as text instead of
 * throwing, which lets Write inform its callback first.
 */
#include "common/save_load/file_serialize_provider.h"

#include <optional>
#include <stdexcept>
#include <system_error>

#include "host/platform/data_folder.h"

namespace Harlune::Common::SaveLoadSystem {
namespace {

std::string Failure(std::string_view action, const std::filesystem::path& path,
                    std::string_view problem) {
    return std::string(action) + " \"" + path.string() + "\": " + std::string(problem);
}

/// Gives the failure's message, or nothing when the file now holds text.
std::optional<std::string> Replace(std::string_view fileName, std::string_view text) {
    // With an empty folder the joined path would be just the file name, resolved against the
    // working directory.
    if (host::DataFolder::Current().empty()) return "no data folder is set";
    const std::filesystem::path path = host::DataFolder::Current() / std::string(fileName);
    std::string problem;
    if (host::DataFolder::WriteFileAtomically(path, text, problem)) return std::nullopt;
    return Failure("cannot write", path, problem);
}

}  // namespace

std::filesystem::path FileSerializeProvider::Path(std::string_view fileName) {
    return host::DataFolder::Current() / std::string(fileName);
}

void FileSerializeProvider::Write(std::string_view data, std::string_view fileName,
                                  std::function<void(bool)> isWriteDone) {
    const std::optional<std::string> failure = Replace(fileName, data);
    // The callback runs before the throw, so it hears false even though the caller then gets an
    // exception.
    if (isWriteDone) isWriteDone(!failure);
    if (failure) throw std::runtime_error(*failure);
}

std::string FileSerializeProvider::Read(std::string_view fileName) {
    if (host::DataFolder::Current().empty()) throw std::runtime_error("no data folder is set");
    const std::filesystem::path path = Path(fileName);
    std::string problem;
    std::optional<std::string> text = host::DataFolder::ReadFile(path, problem);
    if (!text) throw std::runtime_error(Failure("cannot read", path, problem));
    return std::move(*text);
}

std::string FileSerializeProvider::KeepAside(std::string_view fileName, std::string_view text) {
    if (host::DataFolder::Current().empty()) throw std::runtime_error("no data folder is set");
    // Stops at the first number that is free or already holds this text. If backups 1 and 2 hold
    // other texts and 3 is free, the text goes to 3; a repeat call with the same text finds it
    // there and writes nothing.
    for (int n = 1;; ++n) {
        std::string name = BackupName(fileName, n);
        const std::filesystem::path path = Path(name);
        std::error_code error;
        const bool present = std::filesystem::exists(path, error);
        // An unclear answer must not count as absent, or the write below could replace an earlier
        // backup.
        if (error) throw std::runtime_error(Failure("cannot inspect", path, error.message()));
        if (present) {
            // An earlier backup stays as it is; one with this very text is reused.
            std::string problem;
            // A backup that cannot be read gives an empty optional, which equals no text, not even
            // an empty one, so the search moves on to the next number.
            if (host::DataFolder::ReadFile(path, problem) == text) return name;
            continue;
        }
        if (const std::optional<std::string> failure = Replace(name, text)) {
            throw std::runtime_error(*failure);
        }
        return name;
    }
}

}  // namespace Harlune::Common::SaveLoadSystem
