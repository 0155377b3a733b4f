#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/render/art_pacing.h"
#include "host/render/render_fixture.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

using namespace host;

namespace {

class ArtPacingTest : public RenderTest {
protected:
    /// Six pictures of 800×300 reference pixels (0.96 MB each at 1920×1080) in a grid, each
    /// its own colour; returns where their centres are drawn.
    std::vector<std::pair<Vector2, Color>> MakePictures() {
        GameObject* canvas = CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        const std::vector<std::string> fills = {"#ff0000", "#00ff00", "#0000ff",
                                                "#ffff00", "#00ffff", "#ff00ff"};
        std::vector<std::pair<Vector2, Color>> centres;
        for (std::size_t i = 0; i < fills.size(); ++i) {
            GameObject* o = CreateGameObject("Picture", canvas);
            auto* rect = o->AddComponent<RectTransform>();
            const Vector2 anchor{0.25f + 0.5f * static_cast<float>(i % 2),
                                 0.2f + 0.3f * static_cast<float>(i / 2)};
            rect->anchorMin = rect->anchorMax = anchor;
            rect->sizeDelta = {800, 300};
            auto* image = o->AddComponent<Image>();
            image->sprite = SvgSprite(
                "picture" + std::to_string(i),
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="30"><rect width="80" height="30" fill=")" +
                    fills[i] + R"("/></svg>)");
            const Color colour{fills[i][1] == 'f' ? 1.0f : 0, fills[i][3] == 'f' ? 1.0f : 0,
                               fills[i][5] == 'f' ? 1.0f : 0, 1};
            // Canvas y runs up from the bottom; screen rows run down.
            centres.push_back({{anchor.x * 1920, (1 - anchor.y) * 1080}, colour});
        }
        return centres;
    }
    static int Shown(const PixelImage& frame, const std::vector<std::pair<Vector2, Color>>& at) {
        int shown = 0;
        for (const auto& [centre, colour] : at)
            shown += Near(frame.At(static_cast<int>(centre.x), static_cast<int>(centre.y)), colour);
        return shown;
    }
    void TearDown() override {
        ArtPacing::SetScreenCovered(false);
        RenderTest::TearDown();
    }
};

}  // namespace

TEST_F(ArtPacingTest, UncoveredAFrameMakesAllItsArtAtOnce) {
    const auto pictures = MakePictures();
    EXPECT_EQ(Shown(Draw(), pictures), 6);
    EXPECT_FALSE(ArtPacing::artWaiting());
}

TEST_F(ArtPacingTest, UnderACoverTheArtIsMadeAFewMegabytesAFrameUntilTheScreenIsWhole) {
    const auto pictures = MakePictures();
    ArtPacing::SetScreenCovered(true);
    SvgRasterizer& art = SvgRasterizer::Shared();
    const int before = art.rasterizedCount();
    PixelImage frame = Draw();
    EXPECT_EQ(art.rasterizedCount() - before, 2) << "two pictures fit the frame's share";
    EXPECT_EQ(Shown(frame, pictures), 2) << "what is not made yet is not drawn";
    EXPECT_TRUE(ArtPacing::artWaiting());
    int frames = 1;
    while (ArtPacing::artWaiting() && frames < 20) {
        const int shownBefore = Shown(frame, pictures);
        frame = Draw();
        ++frames;
        EXPECT_GE(Shown(frame, pictures), shownBefore) << "what is drawn stays drawn";
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Shown(frame, pictures), 6);
    EXPECT_EQ(art.rasterizedCount() - before, 6) << "each picture made once";

    ArtPacing::SetScreenCovered(false);  // revealed: nothing left to make
    EXPECT_EQ(Shown(Draw(), pictures), 6);
    EXPECT_EQ(art.rasterizedCount() - before, 6);
}
