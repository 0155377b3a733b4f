/*
 * Walks the level maps by number, loads each one, tests its layout and writes the findings to a
 * stream. The level list supplies only a count; the file names are built from the numbers 1 up to
 * it. A map first goes through LoadLevelConfig, which throws when it breaks a rule, and the
 * resulting config then goes through LayoutProblems, which compares levers, respawn points and
 * hazards by x alone. Either kind of finding turns the result to 1 without ending the walk.
 */
#include "game/levels/level_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/levels/level_config.h"
#include "game/scenes/hero_player.h"
#include "host/data/json_text.h"

namespace Levels {
namespace {

namespace fs = std::filesystem;

// An unset or an empty VONK_ASSETS falls back to the folder fixed at build time.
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
    // The order of the tests matters: indexing a const json object by a key it lacks is undefined,
    // so contains has to come before the lookup.
    if (json.is_discarded() || !json.is_object() || !json.contains("levels") ||
        !json["levels"].is_array()) {
        out << "assets/data/levels.json: has no \"levels\" list\n";
        return -1;
    }
    return static_cast<int>(json["levels"].size());
}

// The builder gives a lever a trigger one unit wide on its foot.
constexpr float kLeverTriggerHalfWidth = 0.5f;

// A kind added to ObjectKind counts as harmless here until it gets a case.
bool Kills(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::KillZone:
        case ObjectKind::Spikes:
        case ObjectKind::Walker:
        case ObjectKind::Bat:
        case ObjectKind::Skeleton:
        case ObjectKind::Boulder:
            return true;
        default:
            return false;
    }
}

/// How far right a hazard reaches: a bat sweeps its whole flight.
float RightEdge(const LevelObject& o) {
    const float sweep = o.kind == ObjectKind::Bat ? std::max(0.0f, o.travel.x) : 0.0f;
    return o.area.x + o.area.width + sweep;
}

std::string Describe(const LevelObject& o) {
    std::string text = "object " + std::to_string(o.id);
    if (!o.name.empty()) text += " \"" + o.name + "\"";
    return text + " (" + std::string(KindName(o.kind)) + ")";
}

std::string Units(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(x));
    return text;
}

}  // namespace

// With a hero body 1 wide, a lever whose foot is at x=20 gives clear = 20 + 0.5 + 0.5 = 21.
// Respawns at 3, 12 and 30 then give behind = 12 and ahead = 30, so a KillZone from 24 to 25 is
// reported, while one starting at 30 is not.
std::vector<std::string> LayoutProblems(const LevelConfig& level) {
    std::vector<std::string> problems;
    std::vector<float> respawns;  // where the start and the checkpoints put the hero's feet
    for (const auto& o : level.objects)
        if (o.kind == ObjectKind::PlayerStart || o.kind == ObjectKind::Checkpoint)
            respawns.push_back(o.Foot().x);
    for (const LevelObject* lever : level.All(ObjectKind::Lever)) {
        const float x = lever->Foot().x;
        // A hero put down here or further left walks into the trigger (or stands in it).
        const float clear = x + kLeverTriggerHalfWidth + kHeroBodySize.x / 2;
        float behind = -std::numeric_limits<float>::infinity();
        // Without a respawn ahead, hazards right up to the map's edge count.
        float ahead = static_cast<float>(level.width);
        for (float at : respawns)
            if (at < clear)
                behind = std::max(behind, at);
            else
                ahead = std::min(ahead, at);
        // No respawn lies on the near side, so no death can bring the hero back there.
        if (behind == -std::numeric_limits<float>::infinity()) continue;
        const LevelObject* hazard = nullptr;
        // Keeps the hazard with the leftmost left edge, since the advised checkpoint has to come
        // before it.
        for (const auto& o : level.objects)
            if (Kills(o.kind) && RightEdge(o) > x && o.area.x < ahead &&
                (!hazard || o.area.x < hazard->area.x))
                hazard = &o;
        if (!hazard) continue;
        problems.push_back(level.file + ": " + Describe(*lever) + ": a hero who dies at " +
                           Describe(*hazard) + " comes back at x=" + Units(behind) +
                           ", this side of the lever, and walking on turns it back; put a "
                           "checkpoint past the lever (from x=" +
                           Units(clear) + ") and before x=" + Units(hazard->area.x));
    }
    return problems;
}

int CheckAllLevels(std::ostream& out) { return CheckAllLevels(out, ShippedAssets()); }

int CheckAllLevels(std::ostream& out, const std::filesystem::path& assetsDir) {
    const int count = LevelCount(out, assetsDir);
    if (count < 0) return 1;
    int result = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string name = LevelFileName(n);
        // The try sits inside the loop so that one unreadable map does not hide the findings for
        // the later ones.
        try {
            const std::vector<std::string> problems =
                LayoutProblems(LoadLevelConfig(assetsDir / "levels" / name, name));
            for (const std::string& problem : problems) out << problem << "\n";
            if (problems.empty())
                out << name << " ok\n";
            else
                result = 1;
        } catch (const std::exception& e) {
            out << e.what() << "\n";
            result = 1;
        }
    }
    return result;
}

}  // namespace Levels
