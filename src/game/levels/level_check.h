#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Levels {

struct LevelConfig;

/// Checks every level map under the shipped assets (VONK_ASSETS when set) against the
/// level list's count: one line per level on out ("level01.tmj ok" or the error), and a
/// line for a broken level list. Returns 0 when all are fine, else 1. Never throws.
int CheckAllLevels(std::ostream& out);
/// The same for the assets folder assetsDir (its data/levels.json and levels/levelNN.tmj).
int CheckAllLevels(std::ostream& out, const std::filesystem::path& assetsDir);

/// What a map that loads still gets wrong for play, one message per fault naming the file
/// and the object; empty when the layout is fine. A lever is undone by each walk through
/// it, so a hero who dies after pulling one must not come back on its near side: between a
/// lever and the first respawn point clear past it nothing may kill him.
std::vector<std::string> LayoutProblems(const LevelConfig& level);

}  // namespace Levels
