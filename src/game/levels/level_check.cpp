#include "game/levels/level_check.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/levels/level_config.h"
#include "host/data/json_text.h"

namespace Levels {
namespace {

namespace fs = std::filesystem;

fs::path ShippedAssets() {
    if (const char* dir = std::getenv("VONK_ASSETS"); dir && *dir) return dir;
    return VONK_ASSETS_DIR;
}

/// The number of levels in the level list, or -1 after reporting why it cannot be read.
int LevelCount(std::ostream& out, const fs::path& assetsDir) {
    std::ifstream in(assetsDir / "data" / "levels.json");
    if (!in) {
        out << "assets/data/levels.json: cannot be opened\n";
        return -1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto json = host::ParseJson<nlohmann::json>(text.str());
    if (json.is_discarded() || !json.is_object() || !json.contains("levels") ||
        !json["levels"].is_array()) {
        out << "assets/data/levels.json: has no \"levels\" list\n";
        return -1;
    }
    return static_cast<int>(json["levels"].size());
}

}  // namespace

int CheckAllLevels(std::ostream& out) { return CheckAllLevels(out, ShippedAssets()); }

int CheckAllLevels(std::ostream& out, const std::filesystem::path& assetsDir) {
    const int count = LevelCount(out, assetsDir);
    if (count < 0) return 1;
    int result = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string name = LevelFileName(n);
        try {
            LoadLevelConfig(assetsDir / "levels" / name, name);
            out << name << " ok\n";
        } catch (const std::exception& e) {
            out << e.what() << "\n";
            result = 1;
        }
    }
    return result;
}

}  // namespace Levels
