#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/ui/canvas.h"
#include "host/ui/layout.h"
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
                          {1024, 768, 1024.0f / 1920, 1920, 1440}};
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
