// The first frames a player sees: the loading panel over which the main menu comes in.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const test::Shot& shot, int x, int y) {
    const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
    return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>((p >> 16) & 0xFF)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

TEST(FirstFrame, IsTheMenusSkyWithTheTitleOverTheHero) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1280, 720}, Case{1920, 1080}, Case{600, 900}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        test::TempFolder folder;
        const auto png = folder.Path() / "first.png";
        const ProgramRun run =
            RunVonk("--headless --seconds 0.05 --screenshot '" + png.string() + "' --resolution " +
                        std::to_string(c.width) + "x" + std::to_string(c.height) + " --data-dir '" +
                        (folder.Path() / "data").string() + "'",
                    folder.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto shot = test::ReadShot(png);
        ASSERT_TRUE(shot);
        // The sky's light blue at the top corners, not a dark panel.
        for (int x : {2, c.width - 3})
            EXPECT_TRUE(Near(At(*shot, x, 2), {126, 200, 242}, 24)) << "corner at x " << x;
        // The title's yellow plate above the middle, the hero's dark outline below it.
        const int middle = c.width / 2;
        bool plate = false, outline = false;
        for (int y = 0; y < c.height / 2; ++y)
            plate = plate || Near(At(*shot, middle - c.width / 6, y), {255, 183, 3}, 40);
        for (int y = c.height / 2; y < c.height; ++y)
            outline = outline || Near(At(*shot, middle, y), {43, 45, 66}, 30);
        EXPECT_TRUE(plate) << "no title plate";
        EXPECT_TRUE(outline) << "no hero";
    }
}
