#include <tuple>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/fit_inside.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/portrait_placement.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class LayoutTest : public EngineTest {
protected:
    void TearDown() override {
        Screen::Set(1920, 1080);
        EngineTest::TearDown();
    }
    GameObject* Canvas(const char* name, int order, GameObject* parent = nullptr,
                       bool override = false) {
        GameObject* o = CreateGameObject(name, parent);
        auto* c = o->AddComponent<host::Canvas>();
        c->sortingOrder = order;
        c->overrideSorting = override;
        o->AddComponent<RectTransform>()->Stretch();
        return o;
    }
};

void ExpectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

}  // namespace

TEST_F(LayoutTest, ReferenceFitsEveryAspectRatio) {
    struct Case {
        int w, h;
        float scale, canvasW, canvasH;
    };
    const Case cases[] = {{1920, 1080, 1, 1920, 1080},
                          {1280, 720, 2.0f / 3, 1920, 1080},
                          {2400, 1080, 1, 2400, 1080},
                          {1024, 768, 1024.0f / 1920, 1920, 1440},
                          // Upright screens fit the turned reference, 1080 x 1920.
                          {1080, 1920, 1, 1080, 1920},
                          {600, 900, 900.0f / 1920, 1280, 1920},
                          {900, 1000, 1000.0f / 1920, 1728, 1920}};
    for (const Case& c : cases) {
        Screen::Set(c.w, c.h);
        EXPECT_NEAR(UiLayout::ScaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
        ExpectRect(UiLayout::CanvasRect(), 0, 0, c.canvasW, c.canvasH);
    }
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetPlaceAChild) {
    Screen::Set(2400, 1080);
    GameObject* canvas = Canvas("Canvas", 0);
    GameObject* bar = CreateGameObject("TopBar", canvas);
    auto* rect = bar->AddComponent<RectTransform>();
    rect->anchorMin = {0, 1};  // stretched along the top edge
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {-40, 120};
    rect->anchoredPosition = {0, -10};
    ExpectRect(UiLayout::ResolveRect(*bar), 20, 1080 - 10 - 120, 2360, 120);
    ExpectRect(UiLayout::ToScreenPixels(UiLayout::ResolveRect(*bar)), 20, 10, 2360, 120);
    GameObject* coin = CreateGameObject("TxtCoin", bar);
    auto* coinRect = coin->AddComponent<RectTransform>();
    coinRect->anchorMin = coinRect->anchorMax = {0, 0.5f};
    coinRect->pivot = {0, 0.5f};
    coinRect->sizeDelta = {200, 80};
    coinRect->anchoredPosition = {30, 0};
    ExpectRect(UiLayout::ResolveRect(*coin), 50, 950 + 60 - 40, 200, 80);
}

TEST_F(LayoutTest, CanvasesDrawBySortingOrderAndNestedOverridesStartLayers) {
    GameObject* popup = Canvas("Popup", 10);
    GameObject* hud = Canvas("Hud", 0);
    GameObject* badge = Canvas("Badge", 20, hud, true);
    Canvas("Plain", 99, hud, false);  // nested without override: part of the hud layer
    const auto order = UiLayout::CanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->gameObject(), hud);
    EXPECT_EQ(order[1]->gameObject(), popup);
    EXPECT_EQ(order[2]->gameObject(), badge);
    const auto hudObjects = UiLayout::ObjectsInDrawOrder(*order[0]);
    EXPECT_EQ(hudObjects.size(), 2u);  // the hud and its plain child, not the badge
    popup->SetActive(false);
    EXPECT_EQ(UiLayout::CanvasesInDrawOrder().size(), 2u);
}

namespace {

/// A popup's panel of that size, centred on a stretched canvas, with a button at its right
/// end and the panel fitted to the screen.
struct FittedPanel {
    GameObject* panel;
    GameObject* button;
    FitInside* fit;
};

FittedPanel MakePanel(GameObject* canvas, Vector2 size) {
    GameObject* panel = CreateGameObject("Panel", canvas);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->sizeDelta = size;
    panel->AddComponent<Image>();
    GameObject* button = CreateGameObject("BtnEnd", panel);
    auto* place = button->AddComponent<RectTransform>();
    place->anchorMin = place->anchorMax = {1, 0.5f};
    place->anchoredPosition = {-60, 0};
    place->sizeDelta = {100, 100};
    button->AddComponent<Image>()->raycastTarget = true;
    button->AddComponent<Button>();
    return {panel, button, panel->AddComponent<FitInside>()};
}

}  // namespace

// A panel wider than an upright screen is scaled down about its centre until it fits with
// its margin; one that fits is left alone. A zoom that scales the panel meanwhile is
// multiplied, not replaced, and the fit never compounds from frame to frame.
TEST_F(LayoutTest, FitInsideShrinksAPanelToTheScreenAndComposesWithAZoom) {
    Screen::Set(1080, 1920);  // a canvas of 1080 x 1920 units
    GameObject* canvas = Canvas("Canvas", 0);
    const FittedPanel wide = MakePanel(canvas, {1800, 800});
    Frames(2);
    const float fit = (1080.0f / 2 - 24) / 900;
    EXPECT_NEAR(wide.fit->fit(), fit, 1e-4);
    EXPECT_NEAR(wide.panel->transform.localScale.x, fit, 1e-4);
    EXPECT_NEAR(wide.panel->transform.localScale.y, fit, 1e-4);

    wide.panel->transform.localScale = {0.5f, 0.5f, 1};  // a zoom tween's frame
    Frames(3);
    EXPECT_NEAR(wide.panel->transform.localScale.x, 0.5f * fit, 1e-4);

    Screen::Set(1920, 1080);  // turned: it fits as laid out, and the zoom's scale returns
    Frames(1);
    EXPECT_NEAR(wide.fit->fit(), 1, 1e-6);
    EXPECT_NEAR(wide.panel->transform.localScale.x, 0.5f, 1e-4);
}

// A top margin keeps a tall panel's top below a bar over the screen's top: the panel
// shrinks about its centre until its top clears the margin, its bottom keeping the usual one.
TEST_F(LayoutTest, FitInsideKeepsItsTopMarginFree) {
    Screen::Set(1920, 1080);
    GameObject* canvas = Canvas("Canvas", 0);
    const FittedPanel tall = MakePanel(canvas, {800, 900});  // 90 units of room each way
    Frames(2);
    EXPECT_NEAR(tall.fit->fit(), 1, 1e-6);
    tall.fit->topMargin = 140;
    Frames(1);
    EXPECT_NEAR(tall.fit->fit(), (540.0f - 140) / 450, 1e-4);
    tall.fit->topMargin = -1;  // unset: the margin on every side
    Frames(1);
    EXPECT_NEAR(tall.fit->fit(), 1, 1e-6);
}

// Pointers find a button where its fitted panel draws it: a press at the button's laid-out
// place, outside the shrunk panel, reaches nothing; its own pressed look never moves it.
TEST_F(LayoutTest, ButtonsInAScaledPanelTakePointersWhereTheyAreDrawn) {
    Screen::Set(1080, 1920);
    GameObject* canvas = Canvas("Canvas", 0);
    const FittedPanel wide = MakePanel(canvas, {1800, 800});
    Frames(2);
    const float fit = wide.fit->fit();
    ASSERT_LT(fit, 1);
    // The button's centre lies 840 units right of the panel's centre as laid out.
    const float drawnX = 540 + 840 * fit, laidOutX = 540 + 840;
    EventSystem& events = EventSystem::Main();
    Selectable* button = wide.button->GetComponent<Selectable>();
    EXPECT_EQ(events.WidgetAt({drawnX, 960}), button);
    EXPECT_EQ(events.WidgetAt({laidOutX, 960}), nullptr);
    ExpectRect(UiLayout::TouchRect(*wide.button), drawnX - 50 * fit, 960 - 50 * fit, 100 * fit,
               100 * fit);
    wide.button->transform.localScale = {0.95f, 0.95f, 1};  // pressed
    ExpectRect(UiLayout::TouchRect(*wide.button), drawnX - 50 * fit, 960 - 50 * fit, 100 * fit,
               100 * fit);
    EXPECT_TRUE(events.ClickObject(wide.button));
}

// An element with a second placement takes it while the screen is upright and its first
// one back when the screen turns again.
TEST_F(LayoutTest, PortraitPlacementFollowsTheScreensOrientation) {
    Screen::Set(1920, 1080);
    GameObject* canvas = Canvas("Canvas", 0);
    GameObject* button = CreateGameObject("BtnSetting", canvas);
    auto* rect = button->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->anchoredPosition = {-104, -80};
    auto* upright = button->AddComponent<PortraitPlacement>();
    upright->anchor = {0.5f, 0};
    upright->position = {0, 300};
    upright->size = Vector2{200, 60};  // a wider, flatter shape upright
    for (const auto& [w, h, x, y, width] :
         {std::tuple{1920, 1080, 1920 - 104 - 50, 1080 - 80 - 50, 100},
          std::tuple{1080, 1920, 540 - 100, 300 - 30, 200},
          std::tuple{2400, 1080, 2400 - 104 - 50, 1080 - 80 - 50, 100}}) {
        Screen::Set(w, h);
        Frames(1);
        const Rect r = UiLayout::ResolveRect(*button);
        EXPECT_NEAR(r.x, x, 1e-3) << w << "x" << h;
        EXPECT_NEAR(r.y, y, 1e-3) << w << "x" << h;
        EXPECT_NEAR(r.width, width, 1e-3) << w << "x" << h;
    }
}
