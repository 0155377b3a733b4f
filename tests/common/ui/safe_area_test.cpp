/*
 * Checks how SafeArea turns the screen's safe rectangle, given in pixels, into the anchors of its
 * panel, given as fractions of the screen. A table of cases covers notches, limits and
 * switched-off axes; the other tests cover a rotation, a panel without a rectangle and a screen of
 * size zero. Screen is global, so each test sets the size it needs, runs a frame for the component
 * to react, and reads the anchors afterwards. The fixture puts the usual size back.
 */
#include <gtest/gtest.h>

#include "common/ui/safe_area.h"
#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen.h"
#include "support/engine_fixture.h"

using Harlune::Common::UI::SafeArea;
using host::Rect;
using host::Screen;
using host::Vector2;

namespace {

/// A panel with a SafeArea; restores the screen that other tests expect.
class SafeAreaTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::GameObject* panel = host::CreateGameObject("Panel");
        rect = panel->AddComponent<host::RectTransform>();
        safeArea = panel->AddComponent<SafeArea>();
    }
    void TearDown() override {
        Screen::Set(1920, 1080);
        EngineTest::TearDown();
    }

    host::RectTransform* rect = nullptr;
    SafeArea* safeArea = nullptr;
};

// safe is x, y, width and height in pixels, with y counted from the bottom, so a notch at the top
// shortens the height. The min and max limits and the expected anchors are fractions of the
// screen.
struct FitCase {
    const char* name;
    int width, height;
    Rect safe;
    bool isHorizontal, isVertical;
    float horizontalMin, horizontalMax, verticalMin, verticalMax;
    Vector2 anchorMin, anchorMax;
};

// clang-format off
const FitCase kFitCases[] = {
    {"notch 100 px at the top", 1080, 2400, {0, 0, 1080, 2300}, true, true, 0, 1, 0, 1,
     {0, 0}, {1, 2300.0f / 2400}},
    {"vertical axis off", 1080, 2400, {0, 0, 1080, 2300}, true, false, 0, 1, 0, 1,
     {0, 0}, {1, 1}},
    {"left bound 0.1 without a notch", 1080, 2400, {0, 0, 1080, 2400}, true, true, 0.1f, 1, 0, 1,
     {0.1f, 0}, {1, 1}},
    {"a bound looser than the notch changes nothing", 2400, 1080, {120, 0, 2160, 1080}, true,
     true, 0.02f, 0.99f, 0, 1, {120.0f / 2400, 0}, {2280.0f / 2400, 1}},
    {"a bound tighter than the notch wins", 2400, 1080, {120, 0, 2160, 1080}, true, true, 0.1f,
     0.9f, 0.05f, 0.8f, {0.1f, 0.05f}, {0.9f, 0.8f}},
    {"both axes off span the screen", 2400, 1080, {120, 60, 2160, 960}, false, false, 0.3f, 0.6f,
     0.3f, 0.6f, {0, 0}, {1, 1}},
};
// clang-format on

}  // namespace

TEST_F(SafeAreaTest, FitsTheAnchorsToTheSafeAreaWithinTheBounds) {
    // One panel goes through all the cases, so every setting is assigned each time; a skipped one
    // would carry over from the case before.
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(c.name);
        Screen::width = c.width;
        Screen::height = c.height;
        Screen::safeArea = c.safe;
        safeArea->SetIsHorizontal(c.isHorizontal);
        safeArea->SetIsVertical(c.isVertical);
        safeArea->SetHorizontalDimension(SafeArea::Dimension(c.horizontalMin, c.horizontalMax));
        safeArea->SetVerticalDimension(SafeArea::Dimension(c.verticalMin, c.verticalMax));
        Frames(1);
        // On an active axis the larger minimum and the smaller maximum win. A safe area of {120,
        // 0, 2160, 1080} on a width of 2400 gives 0.05 to 0.95: limits of 0.02 and 0.99 change
        // nothing, while 0.1 and 0.9 replace both. An axis that is off spans 0 to 1 and ignores
        // its limits.
        EXPECT_FLOAT_EQ(rect->anchorMin.x, c.anchorMin.x);
        EXPECT_FLOAT_EQ(rect->anchorMin.y, c.anchorMin.y);
        EXPECT_FLOAT_EQ(rect->anchorMax.x, c.anchorMax.x);
        EXPECT_FLOAT_EQ(rect->anchorMax.y, c.anchorMax.y);
    }
}

TEST_F(SafeAreaTest, WithItsDefaultsMatchesTheSafeAreaAndFollowsARotationInTheNextFrame) {
    Screen::Set(1080, 2400);
    // Assigned after Screen::Set, so that this rectangle is the one in force whatever Set does to
    // the safe area.
    Screen::safeArea = {0, 0, 1080, 2300};
    Frames(1);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 2300.0f / 2400);

    Screen::Set(2400, 1080);  // turned sideways: the notch is now on the left
    Screen::safeArea = {100, 0, 2300, 1080};
    Frames(1);
    // The left edge moves in to 100 / 2400, about 0.042.
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 100.0f / 2400);
    // The top returns to 1, so the anchors are worked out afresh and the earlier notch leaves
    // nothing behind.
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 1);
}

TEST_F(SafeAreaTest, APanelWithoutARectangleIsWarnedAboutOnceAndLeftAlone) {
    host::CreateGameObject("Bare")->AddComponent<SafeArea>();
    // Several frames, because a warning repeated on each frame would then be counted three times.
    Frames(3);
    EXPECT_EQ(log.Count(host::LogLevel::Warning, "\"Bare\" has no RectTransform"), 1);
}

TEST_F(SafeAreaTest, AZeroSizedScreenKeepsTheLastAnchors) {
    Screen::Set(1080, 2400);
    Screen::safeArea = {0, 0, 1080, 2300};
    Frames(1);
    // With a width and height of 0 the fractions would divide by zero, so the anchors must keep
    // their last good values, here 2300 / 2400 at the top.
    Screen::Set(0, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 2300.0f / 2400);
}
