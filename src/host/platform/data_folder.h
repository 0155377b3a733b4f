#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

/// Where the game keeps what it saves (preferences store, tamper key, device id), and the
/// small-file helpers for that folder.
class DataFolder {
public:
    /// The `--data-dir` option when given, else `$XDG_DATA_HOME/vonk` (when set and
    /// absolute), else `$HOME/.local/share/vonk`.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& dataDirOption);

    /// The folder chosen at start-up; empty until SetCurrent (then nothing is stored).
    static void SetCurrent(std::filesystem::path folder);
    static const std::filesystem::path& Current();

    /// Creates the folder (owner-only, 0700) when missing; whether it is now a folder this
    /// process can write into.
    static bool Ensure(const std::filesystem::path& folder);

    /// The whole content of a small file, or nullopt with the reason in problem.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               std::string& problem);
    /// Replaces file with contents, owner-only (0600), through a synced temporary file and a
    /// rename, so a crash leaves the old or the new file and never a part. False with the
    /// reason in problem when it cannot.
    static bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                    std::string& problem);
};

}  // namespace host
