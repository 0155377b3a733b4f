#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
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
    /// Six pictures of 300×300 reference pixels (0.36 MB each at 1920×1080: two fit a
    /// covered frame's share) in a grid, each its own colour; returns where their centres
    /// are drawn.
    std::vector<std::pair<Vector2, Color>> MakePictures() {
        const std::vector<std::string> fills = {"#ff0000", "#00ff00", "#0000ff",
                                                "#ffff00", "#00ffff", "#ff00ff"};
        std::vector<std::pair<Vector2, Color>> centres;
        for (std::size_t i = 0; i < fills.size(); ++i) {
            const Vector2 anchor{0.25f + 0.5f * static_cast<float>(i % 2),
                                 0.2f + 0.3f * static_cast<float>(i / 2)};
            centres.push_back(
                AddPicture("picture" + std::to_string(i), fills[i], anchor, {300, 300}));
        }
        return centres;
    }
    /// A picture of one colour ("#rrggbb", each 00 or ff) at the anchor, `size` reference
    /// pixels; where its centre is drawn and its colour.
    std::pair<Vector2, Color> AddPicture(const std::string& name, const std::string& fill,
                                         Vector2 anchor, Vector2 size) {
        if (!canvas_) {
            canvas_ = CreateGameObject("Canvas");
            canvas_->AddComponent<Canvas>();
            canvas_->AddComponent<RectTransform>()->Stretch();
        }
        GameObject* o = CreateGameObject("Picture", canvas_);
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->sizeDelta = size;
        o->AddComponent<Image>()->sprite = SvgSprite(
            name,
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="30"><rect width="80" height="30" fill=")" +
                fill + R"("/></svg>)");
        const Color colour{fill[1] == 'f' ? 1.0f : 0, fill[3] == 'f' ? 1.0f : 0,
                           fill[5] == 'f' ? 1.0f : 0, 1};
        // Canvas y runs up from the bottom; screen rows run down.
        return {{anchor.x * 1920, (1 - anchor.y) * 1080}, colour};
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

    GameObject* canvas_ = nullptr;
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

// Small art costs more than its bytes (each image is set up and written on its own): a
// screenful of icons is spread over frames like one large picture.
TEST_F(ArtPacingTest, UnderACoverManySmallPicturesAreSpreadOverFrames) {
    std::vector<std::pair<Vector2, Color>> icons;
    for (int i = 0; i < 40; ++i)  // 2.5 KB each: all of them hold a tenth of a frame's share
        icons.push_back(AddPicture("icon" + std::to_string(i), i % 2 ? "#ff0000" : "#00ff00",
                                   {0.05f + 0.022f * static_cast<float>(i), 0.5f}, {25, 25}));
    ArtPacing::SetScreenCovered(true);
    SvgRasterizer& art = SvgRasterizer::Shared();
    const int before = art.rasterizedCount();
    PixelImage frame = Draw();
    const int most = static_cast<int>(RenderSystem::kCoveredBytesPerFrame /
                                      (25 * 25 * 4 + RenderSystem::kCoveredImageCostBytes));
    EXPECT_EQ(art.rasterizedCount() - before, most) << "as many as the share pays for";
    EXPECT_EQ(Shown(frame, icons), most);
    int frames = 1;
    while (ArtPacing::artWaiting() && frames < 20) {
        frame = Draw();
        ++frames;
    }
    EXPECT_EQ(frames, (40 + most - 1) / most);
    EXPECT_EQ(Shown(frame, icons), 40);
    EXPECT_EQ(art.rasterizedCount() - before, 40) << "each made once";
}

TEST_F(ArtPacingTest, UnderACoverArtLargerThanAFramesShareIsDrawnABandOfRowsAFrame) {
    // 1920×1080 pixels, 8.3 MB: a band of 256 rows (2 MB) a frame, the least that is drawn.
    const auto backdrop = AddPicture("backdrop", "#00ffff", {0.5f, 0.5f}, {1920, 1080});
    ArtPacing::SetScreenCovered(true);
    SvgRasterizer& art = SvgRasterizer::Shared();
    const int before = art.rasterizedCount();
    int frames = 0;
    PixelImage frame;
    do {
        frame = Draw();
        ++frames;
        EXPECT_EQ(Shown(frame, {backdrop}), ArtPacing::artWaiting() ? 0 : 1)
            << "shown once whole, frame " << frames;
    } while (ArtPacing::artWaiting() && frames < 20);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(art.rasterizedCount() - before, 1) << "drawn once";
    for (const Vector2 at : {Vector2{0, 0}, {1919, 255}, {960, 256}, {5, 1079}})
        EXPECT_TRUE(Near(frame.At(static_cast<int>(at.x), static_cast<int>(at.y)), backdrop.second))
            << "every band: " << at.x << "," << at.y;
}

// Each image is held twice while it becomes a texture: the largest is made first, while the
// fewest textures are held, and once the screen beneath is whole the rasterizer lets go of
// the images it kept for reuse.
TEST_F(ArtPacingTest, UnderACoverTheLargestArtComesFirstAndTheImagesKeptGoOnceAllIsMade) {
    std::vector<std::pair<Vector2, Color>> small;
    for (int i = 0; i < 8; ++i)  // 0.36 MB each at 1920×1080: small enough to keep for reuse
        small.push_back(AddPicture("a" + std::to_string(i), i % 2 ? "#00ff00" : "#0000ff",
                                   {0.1f + 0.1f * static_cast<float>(i), 0.8f}, {300, 300}));
    // Named to come last in any order by name.
    const auto large = AddPicture("z", "#ff0000", {0.5f, 0.3f}, {1600, 500});
    ArtPacing::SetScreenCovered(true);
    PixelImage frame = Draw();
    EXPECT_EQ(Shown(frame, {large}), 0) << "the largest picture comes first, in bands of rows";
    frame = Draw();
    EXPECT_EQ(Shown(frame, {large}), 1) << "it is whole in the second frame";
    EXPECT_EQ(Shown(frame, small), 0);
    SvgRasterizer& art = SvgRasterizer::Shared();
    for (int frames = 1; ArtPacing::artWaiting() && frames < 20; ++frames) {
        EXPECT_EQ(art.cachedBytes() > 0, Shown(frame, small) > 0) << "kept while art is made";
        frame = Draw();
    }
    EXPECT_EQ(Shown(frame, small), 8);
    EXPECT_EQ(art.cachedBytes(), 0u);
}

// The first frame of a scene reads its documents the first time (to measure its art) and
// frees the old scene's textures; beneath a cover that is the frame's work, and the making
// starts with the next one.
TEST_F(ArtPacingTest, UnderACoverANewScenesFirstFrameMakesNoArt) {
    system->Attach(*engine);
    SvgRasterizer& art = SvgRasterizer::Shared();
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "covered" : "uncovered");
        const std::string name = covered ? "Covered" : "Uncovered";
        const auto picture = SvgSprite(
            name,
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="30"><rect width="80" height="30" fill="#0000ff"/></svg>)");
        SceneManager::AddToBuild(name, [picture](Scene& scene) {
            GameObject* canvas = scene.CreateGameObject("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>()->Stretch();
            GameObject* o = scene.CreateGameObject("Picture", canvas);
            o->AddComponent<RectTransform>()->sizeDelta = {80, 30};
            o->AddComponent<Image>()->sprite = picture;
        });
        ArtPacing::SetScreenCovered(covered);
        SceneManager::LoadSceneAsync(name);
        for (int frame = 0; frame < 10 && !SceneManager::IsLoaded(name); ++frame) Frames(1);
        ASSERT_TRUE(SceneManager::IsLoaded(name));
        const int before = art.rasterizedCount();
        Frames(1);
        EXPECT_EQ(art.rasterizedCount() - before, covered ? 0 : 1);
        EXPECT_EQ(ArtPacing::artWaiting(), covered);
        Frames(1);
        EXPECT_EQ(art.rasterizedCount() - before, 1);
        EXPECT_FALSE(ArtPacing::artWaiting());
    }
}
