#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

struct CageSpan {
    float left = 0, right = 0;  // world units
};

/// The cages of level n's map.
std::vector<CageSpan> CagesOf(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/levels/level%02d.tmj", level);
    nlohmann::json map;
    std::ifstream(std::string(VONK_ASSETS_DIR) + name) >> map;
    const float tile = map.at("tilewidth").get<float>();
    std::vector<CageSpan> cages;
    for (const auto& layer : map.at("layers"))
        for (const auto& o : layer.value("objects", nlohmann::json::array()))
            if (o.value("type", "") == "Cage")
                cages.push_back({o.at("x").get<float>() / tile,
                                 (o.at("x").get<float>() + o.at("width").get<float>()) / tile});
    return cages;
}

/// The levels whose map holds a cage.
std::vector<int> CageLevels() {
    std::vector<int> levels;
    nlohmann::json table;
    std::ifstream(std::string(VONK_ASSETS_DIR) + "/data/levels.json") >> table;
    const int count = static_cast<int>(table.at("levels").size());
    for (int level = 1; level <= count; ++level)
        if (!CagesOf(level).empty()) levels.push_back(level);
    return levels;
}

class Rescue : public testing::TestWithParam<int> {};

}  // namespace

// Freeing the prisoner ends the hero's run beside the cage, automatic run or not, so the
// camera that follows him keeps the cage and the freed character in view.
TEST_P(Rescue, TheHeroStopsAtTheOpenedCage) {
    const int level = GetParam();
    const std::vector<CageSpan> cages = CagesOf(level);
    ASSERT_EQ(cages.size(), 1u);
    char replay[32];
    std::snprintf(replay, sizeof replay, "/levels/level%02d.replay", level);
    double last = 0;
    std::ifstream moves(std::string(VONK_ASSETS_DIR) + replay);
    for (std::string line; std::getline(moves, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            last = std::stod(line);
    test::TempFolder folder;
    // The reward popup waits for a click, so the hero's last seconds in the level are seen.
    const ProgramRun run = RunVonk(
        "--headless --level " + std::to_string(level) + " --replay '" + VONK_ASSETS_DIR + replay +
            "' --seconds " + std::to_string(last + 10) + " --trace --trace-hero 0.1 --data-dir '" +
            (folder.Path() / "data").string() + "'",
        folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bool opened = false;
    int after = 0;
    for (const std::string& line : run.OutLines()) {
        if (line == "level-event LevelComplete") opened = true;
        if (!opened || line.rfind("hero ", 0) != 0) continue;
        std::istringstream fields(line.substr(5));
        float seconds = 0, x = 0, y = 0;
        fields >> seconds >> x >> y;
        ++after;
        EXPECT_GE(x, cages[0].left - 2) << line;
        EXPECT_LE(x, cages[0].right + 0.5f) << line;
    }
    EXPECT_TRUE(opened) << run.out;
    EXPECT_GT(after, 10) << "seconds of the rescue seen";
}

INSTANTIATE_TEST_SUITE_P(CageLevels, Rescue, testing::ValuesIn(CageLevels()),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param);
                         });
