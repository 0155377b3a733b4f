#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

/// Pixels of the video badge's purple (#8338EC) in the shot below the top bar.
long BadgePurple(const test::Shot& shot) {
    long count = 0;
    for (int y = 80; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
            const int r = static_cast<int>(p & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>((p >> 16) & 0xFF);
            count += std::abs(r - 0x83) < 8 && std::abs(g - 0x38) < 8 && std::abs(b - 0xEC) < 8;
        }
    return count;
}

}  // namespace

// Every offer placed in a level that pays after a video wears the video badge, so that it
// does not pass for a free pickup. Each level is shot while its offer is on screen.
TEST(AdOffers, EveryInLevelVideoOfferShowsItsBadge) {
    test::TempFolder folder;
    const struct {
        int level;
        const char* seconds;  // from the start of the program, the offer in view
        const char* offer;
    } cases[] = {{5, "6.5", "magnet"}, {7, "10", "try skin"}, {8, "12.5", "heart"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offer);
        char replay[64];
        std::snprintf(replay, sizeof replay, "/levels/level%02d.replay", c.level);
        const auto shot = folder.Path() / (std::string(c.offer) + ".png");
        // Without a video the hero walks on and the offer stays put.
        const ProgramRun run =
            RunVonk("--headless --seed 7 --no-rewarded-video --resolution 960x540 --level " +
                        std::to_string(c.level) + " --seconds " + c.seconds + " --replay '" +
                        VONK_ASSETS_DIR + replay + "' --screenshot '" + shot.string() +
                        "' --data-dir '" + (folder.Path() / c.offer).string() + "'",
                    folder.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto picture = test::ReadShot(shot);
        ASSERT_TRUE(picture);
        EXPECT_GT(BadgePurple(*picture), 100) << BadgePurple(*picture) << " " << shot;
    }
}
