#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

using test::Shot;

class ScreenLayoutTest : public testing::Test {
protected:
    /// The last frame of a headless run at 2400x1080 with that cut ("" for none).
    Shot Screenshot(const std::string& options, const std::string& cut, const std::string& replay) {
        const auto file = folder.Path() / ("shot" + std::to_string(++shots) + ".png");
        const auto replayFile = folder.Path() / ("r" + std::to_string(shots) + ".replay");
        std::ofstream(replayFile) << replay;
        const ProgramRun run = RunVonk(
            "--headless --now 2026-12-23T10:00:00 --seed 7 --resolution 2400x1080 " + options +
                (cut.empty() ? "" : " --safe-area " + cut) + " --replay '" + replayFile.string() +
                "' --screenshot '" + file.string() + "' --data-dir '" +
                (folder.Path() / ("data" + std::to_string(shots))).string() + "'",
            folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::optional<Shot> shot = test::ReadShot(file);
        EXPECT_TRUE(shot) << file;
        return shot ? *shot : Shot{};
    }
    test::TempFolder folder;
    int shots = 0;
};

}  // namespace

// With a notch cut from the screen's edges the interface of both scenes (top bar, side
// buttons, a popup's panel) moves inside the safe area: what is drawn under the notch is the
// same whatever the safe area beyond it, and it is not what the uncut screen shows there.
// A popup's dim still covers the notch.
TEST_F(ScreenLayoutTest, NothingOfTheInterfaceSitsUnderANotch) {
    struct Scene {
        const char* name;
        const char* options;
        const char* replay;
    };
    const Scene scenes[] = {
        {"main menu", "--seconds 2", "wait scene Main Menu\n"},
        {"level", "--level 1 --seconds 3", "wait scene Game Play\n"},
        {"level paused", "--level 1 --seconds 3",
         "wait scene Game Play\n1.00 click GamePlayCanvas/BtnPause\n"},
    };
    struct Cut {
        const char* notch;
        const char* deeper;  // the same notch edges cut twice as deep
        int x0, x1, y0, y1;  // the strips under the notch: left, and right from x2 to x3
        int x2, x3;
    };
    const Cut cuts[] = {{"120,0,120,0", "240,0,240,0", 0, 120, 0, 1080, 2280, 2400}};
    std::vector<std::vector<std::uint32_t>> underNotch;  // per scene, per cut, per strip
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const Shot uncut = Screenshot(scene.options, "", scene.replay);
        ASSERT_EQ(uncut.width, 2400);
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.notch);
            const Shot notched = Screenshot(scene.options, cut.notch, scene.replay);
            const Shot deeper = Screenshot(scene.options, cut.deeper, scene.replay);
            ASSERT_EQ(notched.width, 2400);
            ASSERT_EQ(deeper.width, 2400);
            for (const auto& [x0, x1] : {std::pair{cut.x0, cut.x1}, std::pair{cut.x2, cut.x3}}) {
                if (x0 == x1) continue;
                underNotch.push_back(notched.Strip(x0, x1, cut.y0, cut.y1));
                EXPECT_TRUE(underNotch.back() == deeper.Strip(x0, x1, cut.y0, cut.y1))
                    << "the interface reaches under the notch at x " << x0;
                EXPECT_TRUE(underNotch.back() != uncut.Strip(x0, x1, cut.y0, cut.y1))
                    << "the uncut screen has interface there at x " << x0;
            }
        }
    }
    // The pause popup's dim darkens the level under the notch as well.
    const size_t strips = underNotch.size() / 3;
    for (size_t i = 0; i < strips; ++i)
        EXPECT_TRUE(underNotch[2 * strips + i] != underNotch[strips + i]) << "strip " << i;
}

// The top bar has a canvas of its own: it stays undimmed above the level's pause popup, and
// goes under the dim while the main menu's settings are open.
TEST_F(ScreenLayoutTest, TopBarDrawsAbovePopupsExceptTheSettings) {
    // The middle of the coin icon: opaque art (the counter's panel lets a dim show through).
    const auto coinCounter = [](const Shot& shot) { return shot.Strip(68, 100, 56, 88); };
    const Shot playing = Screenshot("--level 1 --seconds 3", "", "wait scene Game Play\n");
    const Shot paused = Screenshot("--level 1 --seconds 3", "",
                                   "wait scene Game Play\n1.00 click GamePlayCanvas/BtnPause\n");
    EXPECT_TRUE(coinCounter(paused) == coinCounter(playing));
    // The daily reward that opens with the menu is closed first.
    const std::string menuUp =
        "wait scene Main Menu\n0.50 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n";
    const Shot menu = Screenshot("--seconds 4", "", menuUp);
    const Shot settings =
        Screenshot("--seconds 4", "", menuUp + "2.00 click MainMenuCanvas/BtnSetting\n");
    EXPECT_TRUE(coinCounter(settings) != coinCounter(menu));
}

// Whatever popup is open over the main menu, its dim darkens everything beside its panel:
// the column of buttons on the left as much as the sky. The lightest dim lets 38 % of the
// light through, so no channel there comes out brighter than 97.
TEST_F(ScreenLayoutTest, APopupDimsEverythingBesideItsPanel) {
    const std::string menuUp =
        "wait scene Main Menu\n0.50 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n";
    // Left of every panel at 2400 wide (the gifts board leaves the window's edge 40 px),
    // under the top bar: the sky and the ground.
    auto brightest = [](const Shot& shot) {
        int most = 0;
        for (const std::uint32_t pixel : shot.Strip(0, 36, 150, 1080))
            for (const int shift : {0, 8, 16})
                most = std::max(most, static_cast<int>((pixel >> shift) & 0xff));
        return most;
    };
    EXPECT_GT(brightest(Screenshot("--seconds 4", "", menuUp)), 200);  // the sky, undimmed
    for (const char* opener : {"BtnSetting", "BtnSpin", "BtnGift", "BtnSkin", "BtnSelectLevels"}) {
        SCOPED_TRACE(opener);
        const Shot shot =
            Screenshot("--seconds 4", "", menuUp + "2.00 click MainMenuCanvas/" + opener + "\n");
        ASSERT_EQ(shot.width, 2400);
        EXPECT_LE(brightest(shot), 98);
    }
}

namespace {

/// Relative luminance of an sRGB pixel (RGBA bytes, little-endian word).
double Luminance(std::uint32_t pixel) {
    auto channel = [](std::uint32_t byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(pixel & 0xff) + 0.7152 * channel((pixel >> 8) & 0xff) +
           0.0722 * channel((pixel >> 16) & 0xff);
}

}  // namespace

// Back on the menu after a level, the pale "LEVEL COMPLETE" reads against what is drawn
// behind it: the sky alone gave it a contrast of about 1.2:1.
TEST_F(ScreenLayoutTest, LevelCompleteReadsAgainstWhatIsBehindIt) {
    std::ifstream moves(std::string(VONK_ASSETS_DIR) + "/levels/level01.replay");
    std::string replay =
        "wait scene Main Menu\n2.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n"
        "3.00 click MainMenuCanvas/BtnPlayNow\n";
    for (std::string line; std::getline(moves, line);)
        if (!line.empty() && line[0] != '#') replay += line + "\n";
    replay += "wait scene Main Menu\n3.00 press right\n";
    const Shot shot = Screenshot("--seconds 80", "", replay);
    ASSERT_EQ(shot.width, 2400);
    // The words' band: right of the check mark, inside the 480 x 96 box centred at
    // (2400 - 336, 1080 - 600) whatever its pulse.
    const std::vector<std::uint32_t> band = shot.Strip(1930, 2280, 462, 498);
    std::vector<double> words, behind;
    for (std::uint32_t pixel : band) {
        const int r = pixel & 0xff, g = (pixel >> 8) & 0xff, b = (pixel >> 16) & 0xff;
        const bool title = r > 230 && g > 200 && g < 250 && b > 100 && b < 180;  // pale yellow
        (title ? words : behind).push_back(Luminance(pixel));
    }
    ASSERT_GT(words.size(), 200u) << "no title drawn there";
    std::sort(words.begin(), words.end());
    std::sort(behind.begin(), behind.end());
    const double text = words[words.size() / 2], ground = behind[behind.size() / 2];
    const double contrast = (std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05);
    EXPECT_GE(contrast, 4.5) << "text " << text << " on " << ground;
}
