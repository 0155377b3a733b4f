#pragma once

#include <filesystem>
#include <iosfwd>

namespace Levels {

/// Checks every level map under the shipped assets (VONK_ASSETS when set) against the
/// level list's count: one line per level on out ("level01.tmj ok" or the error), and a
/// line for a broken level list. Returns 0 when all are fine, else 1. Never throws.
int CheckAllLevels(std::ostream& out);
/// The same for the assets folder assetsDir (its data/levels.json and levels/levelNN.tmj).
int CheckAllLevels(std::ostream& out, const std::filesystem::path& assetsDir);

}  // namespace Levels
