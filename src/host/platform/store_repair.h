#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

class Database;

/// What a look at an existing store file found.
struct StoreHealth {
    bool damaged = false;
    /// Why it counts as damaged ("file is not a database", "the prefs table has the columns
    /// key, value instead of key, kind, ivalue, svalue", sqlite's first quick-check finding).
    std::string problem;
};

/// Reads file without writing to it and runs sqlite's quick check and a check of the
/// tables the game reads. Only damage counts: a file that is locked by another program or
/// cannot be opened here reads as healthy, and the open that follows reports it.
StoreHealth CheckStoreFile(const std::filesystem::path& file);

/// Renames a damaged file, and the journal files beside it, to the first free name
/// "<file>.damaged", "<file>.damaged.2", ...: nothing is overwritten or deleted. The new
/// name, or nullopt with the reason in problem.
std::optional<std::filesystem::path> MoveDamagedAside(const std::filesystem::path& file,
                                                      std::string& problem);

/// Copies every row that can still be read from the store file from into to: tables the
/// game knows only when their layout is right (to must already have them), other tables
/// with their own layout. Rows are read from the front and from the back, so one damaged
/// page loses only the rows it held. The number of rows copied.
int SalvageRows(const std::filesystem::path& from, Database& to);

}  // namespace host
