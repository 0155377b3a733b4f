#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/levels/level_config.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

/// Level 4 to its shuttle's lever as its replay plays it (the hero stops at the lever and
/// the shuttle sets off), then off the edge while the shuttle is away: he dies in the pit.
/// Back at the checkpoint he waits for the shuttle, steps on, rides across and walks off.
constexpr const char* kShuttleAfterADeath =
    "wait scene Game Play\n"
    "1.00 press right\n"
    "3.33 release right\n"
    "5.73 press right\n"
    "8.48 press jump\n"
    "8.83 release jump\n"
    "11.07 release right\n"
    "11.10 release right\n"
    "11.60 press right\n"
    "14.72 press right\n"
    "15.70 press jump\n"
    "15.85 press jump\n"
    "16.05 release jump\n"
    "16.20 press jump\n"
    "16.20 release jump\n"
    "16.55 release jump\n"
    "17.60 release right\n"
    "24.60 press right\n"
    "25.13 press jump\n"
    "25.48 release jump\n"
    "27.10 press jump\n"
    "27.35 release jump\n"
    "27.50 press jump\n"
    "27.80 release jump\n"
    "29.63 release right\n"
    "29.65 release right\n"
    "32.30 press right   # the shuttle is out over the pit\n"
    "32.80 release right\n"
    "35.10 press right   # back, it comes in: on board\n"
    "35.40 release right\n"
    "37.75 press right   # at the far side\n"
    "38.45 release right\n";

}  // namespace

// A lever turns back at every walk through it: a hero who dies after pulling the shuttle's
// must not come back before it, or his way to the shuttle stops it over the pit.
TEST(LeverRespawn, AHeroWhoDiesInTheShuttlesPitStillRidesItAcross) {
    const Levels::LevelConfig level = Levels::LoadLevelConfig(
        std::string(VONK_ASSETS_DIR) + "/levels/" + Levels::LevelFileName(4));
    const Levels::LevelObject* shuttle = nullptr;
    for (const Levels::LevelObject* o : level.All(Levels::ObjectKind::MovingPlatform))
        if (o->travel.y == 0 && o->travel.x > 0) shuttle = o;
    ASSERT_NE(shuttle, nullptr);
    const float pitNear = shuttle->area.x;
    const float pitFar = shuttle->area.x + shuttle->area.width + shuttle->travel.x;
    const float deck = shuttle->area.y + shuttle->area.height;

    test::TempFolder folder;
    const auto replay = folder.Path() / "shuttle.replay";
    std::ofstream(replay) << kShuttleAfterADeath;
    const ProgramRun run = RunVonk("--headless --level 4 --replay '" + replay.string() +
                                       "' --seconds 42 --trace --trace-hero 0.1 "
                                       "--now 2026-12-23T10:00:00 --seed 7 --data-dir '" +
                                       (folder.Path() / "data").string() + "'",
                                   folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int deaths = 0;
    bool respawned = false, rode = false, across = false;
    for (const std::string& line : run.OutLines()) {
        if (line == "level-event PlayerDeath") ++deaths;
        if (line == "level-event Respawn") respawned = true;
        std::istringstream sample(line);
        std::string word;
        float t = 0, x = 0, y = 0;
        if (!respawned || !(sample >> word >> t >> x >> y) || word != "hero") continue;
        // Over the pit's middle at the ground's height: on the shuttle, not falling.
        if (x > pitNear + 2 && x < pitFar - 2 && y > deck - 0.25f) rode = true;
        if (x > pitFar + 1) across = true;
    }
    EXPECT_EQ(deaths, 1) << run.out;
    EXPECT_TRUE(respawned) << run.out;
    EXPECT_TRUE(rode) << run.out;
    EXPECT_TRUE(across) << run.out;
}
