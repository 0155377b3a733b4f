#include <string>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/render/camera.h"
#include "host/render/render_fixture.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/sprite_stage.h"

using namespace host;

namespace {

std::string Square(const char* colour) {
    return std::string(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill=")") +
           colour + R"("/></svg>)";
}

}  // namespace

// A character in a popup: the stage's sprites are drawn in its rectangle, above the panel
// behind them and below what comes after, and not by the world camera.
TEST_F(RenderTest, SpriteStageDrawsItsSpritesInsideItsRectangleInCanvasOrder) {
    GameObject* cameraObject = CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->backgroundColor = kBlack;

    GameObject* canvas = CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* panel = CreateGameObject("Panel", canvas);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->anchorMin = panelRect->anchorMax = {0.5f, 0.5f};
    panelRect->sizeDelta = {800, 600};
    panel->AddComponent<Image>()->color = kBlue;

    // 400 × 400 reference units showing 4 units: 100 px a unit at 1920 × 1080.
    GameObject* stage = CreateGameObject("Stage", panel);
    auto* rect = stage->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {-200, 0};
    rect->sizeDelta = {400, 400};
    stage->AddComponent<SpriteStage>()->unitsHigh = 4;
    GameObject* hero = CreateGameObject("Hero", stage);
    hero->transform.localPosition = {1, 1, 0};  // 100 px right of and 100 px above the centre
    hero->AddComponent<SpriteRenderer>()->sprite = SvgSprite("red", Square("#ff0000"));

    GameObject* cover = CreateGameObject("Cover", panel);
    auto* coverRect = cover->AddComponent<RectTransform>();
    coverRect->anchorMin = coverRect->anchorMax = {0.5f, 0.5f};
    coverRect->anchoredPosition = {-100, 100};
    coverRect->sizeDelta = {40, 40};
    cover->AddComponent<Image>()->color = kGreen;

    const PixelImage frame = Draw();
    // The stage's centre is screen (760, 540); the sprite, 100 px a side, centred at (860, 440).
    EXPECT_TRUE(Near(frame.At(820, 400), kRed));
    EXPECT_TRUE(Near(frame.At(900, 480), kRed));
    EXPECT_TRUE(Near(frame.At(860, 440), kGreen));  // drawn after the stage
    EXPECT_TRUE(Near(frame.At(760, 540), kBlue));
    // The world camera sees (1, 1) there: the panel shows, not the sprite.
    EXPECT_TRUE(Near(frame.At(1024, 476), kBlue));
}
