#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "art/art_fixture.h"
#include "game/game_assets.h"
#include "game/scenes/scenery.h"
#include "game_state/player_data.h"
#include "host/engine/scene_manager.h"
#include "host/ui/layout.h"

namespace {

/// The top bar as the menu and the levels build it, drawn alone on black.
class TopBarTest : public ArtTest {
protected:
    void Open(int width, int height) {
        system.reset();
        renderer = host::SdlRenderer::Offscreen(width, height);
        ASSERT_TRUE(renderer);
        ASSERT_TRUE(renderer->SetFont(assets / "fonts" / "Quicksand-Bold.ttf"));
        host::Screen::Set(width, height);
        system = std::make_unique<host::RenderSystem>(*renderer);
    }
};

/// Where the white pixels of a frame lie: {minX, minY, maxX, maxY}, all -1 when none.
struct Ink {
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
};
Ink WhiteInk(const host::PixelImage& frame) {
    Ink ink;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const host::Color c = frame.At(x, y);
            if (c.r < 0.8f || c.g < 0.8f || c.b < 0.8f) continue;
            if (ink.minX < 0 || x < ink.minX) ink.minX = x;
            if (ink.minY < 0 || y < ink.minY) ink.minY = y;
            ink.maxX = std::max(ink.maxX, x);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

}  // namespace

// Each counter's number stays on one line inside its rounded panel, however long it grows:
// at 1280x720 "Level 10" used to wrap onto a second line above and below the bar.
TEST_F(TopBarTest, CountersKeepTheirNumbersOnOneLineInsideTheirPanels) {
    struct Case {
        int width, height;
        const char* counter;
    };
    const Case cases[] = {{1280, 720, "Level"},
                          {1920, 1080, "Level"},
                          {1024, 768, "Level"},
                          {1280, 720, "Coin"},
                          {1280, 720, "Heart"}};
    for (const char* level : {"Level 10", "Level 100"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(level) + " " + c.counter + " at " + std::to_string(c.width));
            Open(c.width, c.height);
            GameAssets game;
            game.playerData->coin = 1234567;
            game.playerData->live = 99;
            host::Scene& scene = host::SceneManager::CurrentScene();
            host::GameObject* canvas = Scenery::AddCanvas(scene, "Canvas", 0);
            host::GameObject* bar = Scenery::AddTopBar(*canvas, game, level);
            // Only this counter's words: the icons have white glints of their own.
            for (const char* name : {"Coin", "Heart", "Level"}) {
                host::GameObject* counter = bar->transform.Find(name);
                ASSERT_NE(counter, nullptr);
                counter->SetActive(name == std::string(c.counter));
                counter->transform.Find("Icon")->SetActive(false);
            }
            system->DrawFrame();
            const Ink ink = WhiteInk(renderer->ReadPixels());
            ASSERT_GE(ink.minX, 0) << "nothing drawn";
            const host::Rect panel = host::UiLayout::ToScreenPixels(
                host::UiLayout::ResolveRect(*bar->transform.Find(c.counter)));
            EXPECT_GE(ink.minX, panel.x);
            EXPECT_LE(ink.maxX, panel.x + panel.width);
            EXPECT_GE(ink.minY, panel.y);
            EXPECT_LE(ink.maxY, panel.y + panel.height);
            // One line of capitals and digits is about half the panel's height; two are not.
            EXPECT_LT(ink.maxY - ink.minY + 1, 0.6f * panel.height) << "wrapped";
            DestroyNow(canvas);
        }
    }
}
