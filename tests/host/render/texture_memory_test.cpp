// What the drawing keeps in memory: textures of a scene that is gone, rows held once, and text
// drawn at many sizes.
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/engine/scene_manager.h"
#include "host/render/sdl/sdl_renderer.h"
#include "host/render/sdl/sdl_text.h"
#include "host/render/sdl/software_blend.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "render_fixture.h"

using namespace host;

namespace {

std::string Box(const char* fill) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)") +
           R"(<rect x="10" y="10" width="80" height="80" fill=")" + fill + R"("/></svg>)";
}

class SceneChangeTest : public RenderTest {
protected:
    /// A scene of one canvas showing the sprites side by side.
    static void AddScene(const std::string& name,
                         const std::vector<std::shared_ptr<Sprite>>& sprites) {
        SceneManager::AddToBuild(name, [sprites](Scene& scene) {
            GameObject* canvas = scene.CreateGameObject("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>()->Stretch();
            float x = 100;
            for (const auto& sprite : sprites) {
                GameObject* o = scene.CreateGameObject("Image", canvas);
                auto* rect = o->AddComponent<RectTransform>();
                rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
                rect->anchoredPosition = {x, 100};
                rect->sizeDelta = {200, 200};
                o->AddComponent<Image>()->sprite = sprite;
                x += 300;
            }
        });
    }
};

TEST_F(SceneChangeTest, ANewSceneFreesWhatOnlyTheOldOneDrewAndKeepsWhatBothDraw) {
    const auto both = SvgSprite("both", Box("#3CB371"));
    const auto onlyOld = SvgSprite("only_old", Box("#E63946"));
    const auto onlyNew = SvgSprite("only_new", Box("#3A86FF"));
    AddScene("Old", {both, onlyOld});
    AddScene("New", {both, onlyNew});
    system->Attach(*engine);
    SceneManager::LoadScene("Old");
    Frames(3);
    ASSERT_EQ(system->textures().count(), 2);
    const int drawn = SvgRasterizer::Shared().rasterizedCount();

    SceneManager::LoadSceneAsync("New");
    Frames(3);
    ASSERT_TRUE(SceneManager::IsLoaded("New"));
    // Left alone, the old scene's art would stay some seconds after its last use.
    EXPECT_EQ(system->textures().count(), 2) << "only what the new scene draws";
    EXPECT_EQ(SvgRasterizer::Shared().rasterizedCount(), drawn + 1)
        << "the art both scenes draw is kept, not drawn again";
    EXPECT_EQ(SvgRasterizer::Shared().cachedBytes(), 0u) << "the rasterizer's images are let go";
}

// The labels made ahead for the old scene's hidden popups, and those it alone showed, go with
// it: a level does not start holding the menu's text.
TEST_F(SceneChangeTest, ANewSceneFreesTheOldScenesLabelsThoseMadeAheadToo) {
    auto addScene = [](const std::string& name, const std::string& shown,
                       const std::string& hidden) {
        SceneManager::AddToBuild(name, [shown, hidden](Scene& scene) {
            GameObject* canvas = scene.CreateGameObject("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>()->Stretch();
            for (const std::string& words : {shown, hidden}) {
                if (words.empty()) continue;
                GameObject* o = scene.CreateGameObject(words, canvas);
                o->AddComponent<RectTransform>()->sizeDelta = {800, 120};
                auto* text = o->AddComponent<Text>();
                text->text = words;
                text->fontSize = 80;
                o->SetActive(words == shown);
            }
        });
    };
    addScene("Menu", "Play now", "Spin the wheel");
    addScene("Level", "Level 1", "");
    system->SetPrepareAfterFrameUnderMs(1e9);
    system->Attach(*engine);
    SceneManager::LoadScene("Menu");
    Frames(10);
    ASSERT_GT(renderer->preparedTextBytes(), 0) << "the hidden popup's label is made ahead";
    const long long menuText = renderer->textBytes();

    SceneManager::LoadSceneAsync("Level");
    Frames(3);
    ASSERT_TRUE(SceneManager::IsLoaded("Level"));
    EXPECT_EQ(renderer->preparedTextBytes(), 0);
    EXPECT_GT(renderer->textBytes(), 0) << "the level's own label is kept";
    EXPECT_LT(renderer->textBytes(), menuText);
}

// What the rasterizer kept for reuse while art was coming goes once none has come for a
// while, and comes back only while new art is made: a level played on holds no images its
// first seconds made.
TEST_F(SceneChangeTest, TheRasterizersImagesGoOnceNoNewArtHasComeForAWhile) {
    const auto shownLater = SvgSprite("later", Box("#3A86FF"));
    AddScene("One", {SvgSprite("first", Box("#3CB371")), SvgSprite("blank", Box("none"))});
    SceneManager::LoadScene("One");
    Frames(1);
    Image* later =
        SceneManager::GetActiveScene()->GetRoot(0)->transform.GetChild(1)->GetComponent<Image>();
    later->sprite = nullptr;
    SvgRasterizer& art = SvgRasterizer::Shared();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the scene's first art" : "art shown later");
        Draw();
        ASSERT_GT(art.cachedBytes(), 0u) << "kept while art is coming";
        for (int frame = 1; frame < RenderSystem::kGiveBackAfterFrames; ++frame) Draw();
        EXPECT_GT(art.cachedBytes(), 0u) << "not before that many frames without art";
        Draw();
        EXPECT_EQ(art.cachedBytes(), 0u);
        later->sprite = shownLater;
    }
    const int drawn = art.rasterizedCount();
    for (int frame = 0; frame < 3 * RenderSystem::kGiveBackAfterFrames; ++frame) Draw();
    EXPECT_EQ(art.rasterizedCount(), drawn) << "nothing is drawn again for it";
}

/// An opaque image whose rows are the colours of `rows`, one letter a row.
PixelImage Rows(const std::string& rows, int width) {
    PixelImage image;
    image.width = width;
    image.height = static_cast<int>(rows.size());
    for (char row : rows) {
        for (int x = 0; x < width; ++x) {
            // Each row varies along x, so that equal rows are equal word for word.
            const std::uint8_t shade = static_cast<std::uint8_t>(x * 7 + (row - 'a') * 40);
            image.rgba.insert(image.rgba.end(), {shade, static_cast<std::uint8_t>(row), 9, 255});
        }
    }
    return image;
}

TEST(SoftwareImage, RowsEqualToTheOneAboveAreHeldOnceAndReadBackWhole) {
    struct Case {
        const char* rows;
        int distinct;  // rows held
    };
    for (const Case& c : {Case{"abcd", 4}, Case{"aaaa", 1}, Case{"abbbbbbc", 3}, Case{"abab", 4},
                          Case{"aabbaa", 3}}) {
        SCOPED_TRACE(c.rows);
        const PixelImage source = Rows(c.rows, 33);
        const SoftwareImage image = SoftwareImage::From(source);
        EXPECT_EQ(image.argb.size(), static_cast<std::size_t>(c.distinct) * 33);
        EXPECT_TRUE(image.opaque);
        EXPECT_EQ(image.ToStraight().rgba, source.rgba);

        // Drawn, every row lands where it belongs (the target shows the image exactly).
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, 33, source.height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        software_blend::DrawImage(target, software_blend::Clip::All(target), 0, 0, image, 33, false,
                                  false, 1);
        for (int y = 0; y < source.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch);
            EXPECT_EQ(std::memcmp(row, image.Row(y), 33 * 4), 0) << "row " << y;
            EXPECT_EQ(image.Row(y)[5] >> 16 & 0xFF, source.rgba[(y * 33 + 5) * 4]);
        }
        SDL_FreeSurface(target);
    }
}

TEST(SoftwareImage, ASharedRowKeepsItsPaintedRuns) {
    // Transparent rows around a run of equal painted ones: runs and the painted box hold.
    PixelImage image;
    image.width = 8;
    image.height = 6;
    image.rgba.assign(8 * 6 * 4, 0);
    for (int y = 1; y <= 4; ++y)
        for (int x = 2; x < 5; ++x) image.rgba[(y * 8 + x) * 4 + 3] = 255;
    const SoftwareImage software = SoftwareImage::From(image);
    EXPECT_EQ(software.argb.size(), 3u * 8) << "clear, painted, clear";
    for (int y = 1; y <= 4; ++y) {
        ASSERT_EQ(software.runsEnd[y] - software.runsBegin[y], 1u) << y;
        EXPECT_EQ(software.runs[software.runsBegin[y]], (SoftwareImage::Run{2, 5, false})) << y;
        EXPECT_EQ(software.solidStart[y], 2) << y;
        EXPECT_EQ(software.solidEnd[y], 5) << y;
    }
    EXPECT_EQ(software.runsEnd[5], software.runsBegin[5]) << "nothing painted";
    EXPECT_EQ(software.paintedTop, 1);
    EXPECT_EQ(software.paintedBottom, 5);
    EXPECT_EQ(software.paintedLeft, 2);
    EXPECT_EQ(software.paintedRight, 5);
}

}  // namespace

TEST(TextMemory, ALabelZoomingInKeepsOnlyTheBudgetOfItsSizes) {
    const auto renderer = SdlRenderer::Offscreen(1920, 1080);
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->SetFont(std::string(VONK_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf"));
    TextDraw title{"Daily reward: come back tomorrow", {100, 100, 1600, 400}, 16, kBlack};
    TextDraw steady{"Coins", {100, 700, 300, 100}, 40, kBlack};
    long long frameBytes = 0;
    // A title growing a little every frame, as in a popup's zoom: a new texture each frame.
    for (int frame = 0; frame < 40; ++frame) {
        renderer->Clear(kBlack);
        title.pixelSize = 16 + frame * 3.0f;
        const long long before = renderer->textBytes();
        renderer->DrawText(title);
        renderer->DrawText(steady);
        frameBytes = renderer->textBytes() - before;
        renderer->EndFrame();
    }
    ASSERT_GT(frameBytes, 100000) << "each size is a large texture";
    EXPECT_LE(renderer->textBytes(), SdlText::kDefaultBudgetBytes + frameBytes);
    EXPECT_GT(renderer->textBytes(), frameBytes) << "the recent sizes and the steady label stay";
}
