#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/scenes/hero_player.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

std::string LevelFile(int level, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.%s", level, extension);
    return std::string(VONK_ASSETS_DIR) + "/levels/" + name;
}

/// The solid tiles of a level map's "Ground" layer, as a grid in world units (tile (x, y)
/// covers [x, x+1] × [y, y+1], y up from the map's bottom row).
struct SolidTiles {
    int width = 0, height = 0;
    std::vector<bool> solid;

    explicit SolidTiles(int level) {
        std::ifstream in(LevelFile(level, "tmj"));
        const auto map = nlohmann::json::parse(in);
        width = map.at("width").get<int>();
        height = map.at("height").get<int>();
        solid.assign(static_cast<size_t>(width) * height, false);
        for (const auto& layer : map.at("layers")) {
            if (layer.value("type", "") != "tilelayer" || layer.value("name", "") != "Ground")
                continue;
            const auto& data = layer.at("data");
            for (int row = 0; row < height; ++row)
                for (int x = 0; x < width; ++x)
                    if (data.at(static_cast<size_t>(row) * width + x).get<long long>() != 0)
                        solid[static_cast<size_t>(height - 1 - row) * width + x] = true;
        }
    }
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               solid[static_cast<size_t>(y) * width + x];
    }
};

class SolidGround : public testing::TestWithParam<int> {};

}  // namespace

// The hero never ends a physics step inside solid ground: every frame of every level's replay,
// his box stays out of the map's ground tiles (within the rounding of the trace and the
// controller's skin).
TEST_P(SolidGround, TheHeroNeverStandsInsideTheGround) {
#ifdef VONK_SANITIZED
    GTEST_SKIP() << "the same replays run under the sanitizers in LevelReplay";
#endif
    const int level = GetParam();
    const SolidTiles tiles(level);
    test::TempFolder folder;
    const ProgramRun run = RunVonk(
        "--headless --level " + std::to_string(level) + " --replay '" + LevelFile(level, "replay") +
            "' --seconds 300 --trace --trace-hero 0.001 --now 2026-12-23T10:00:00 --seed 7 "
            "--data-dir '" +
            (folder.Path() / "data").string() + "'",
        folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    constexpr float kSlack = 0.03f;  // two decimals in the trace, plus the skin width
    const float half = kHeroBodySize.x / 2;
    int frames = 0, inside = 0;
    std::string first;
    for (const std::string& line : run.OutLines()) {
        if (line.rfind("hero ", 0) != 0) continue;
        std::istringstream fields(line.substr(5));
        float t = 0, x = 0, y = 0;
        fields >> t >> x >> y;
        ++frames;
        const float left = x - half + kSlack, right = x + half - kSlack;
        const float bottom = y + kSlack, top = y + kHeroBodySize.y - kSlack;
        bool overlaps = false;
        for (int tx = static_cast<int>(std::floor(left)); tx <= static_cast<int>(std::floor(right));
             ++tx)
            for (int ty = static_cast<int>(std::floor(bottom));
                 ty <= static_cast<int>(std::floor(top)); ++ty)
                overlaps = overlaps || tiles.At(tx, ty);
        if (overlaps && inside++ == 0) first = line;
    }
    EXPECT_GT(frames, 600) << "the trace holds the hero's path";
    EXPECT_EQ(inside, 0) << inside << " frames inside the ground, the first: " << first;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SolidGround, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param);
                         });
