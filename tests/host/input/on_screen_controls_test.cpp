/*
 * Drives the touch controls with simulated pointer events and checks which actions the
 * InputManager then reports as held. The fixture gives one InputManager to both the event system
 * and the controls built on the "Hud" canvas, so a press at a button's centre can be read back as
 * held input. Buttons are looked up by hierarchy path, so renaming one breaks the tests that press
 * it.
 */
#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/input/input_manager.h"
#include "host/input/on_screen_controls.h"
#include "host/ui/layout.h"
#include "host/ui/ui_fixture.h"

using namespace host;

namespace {

class OnScreenControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        input.SetEventSystem(&events);
        OnScreenControlsDef def;
        def.input = &input;
        controls = OnScreenControls::Build(MakeCanvas("Hud", 0), def);
    }
    // Resolves the rect afresh on each call, so the point follows the current screen size and
    // layout. The path must name an existing object, because the lookup is dereferenced directly.
    Vector2 CentreOf(const char* path) {
        const Rect r = UiLayout::ResolveRect(*FindObjectByPath(path));
        return Pixel(r.x + r.width / 2, r.y + r.height / 2);
    }
    InputManager input;
    OnScreenControls controls;
};

}  // namespace

TEST_F(OnScreenControlsTest, PressesHoldTheirActionsWithSeveralFingers) {
    events.PointerDown(1, CentreOf("Hud/ArrowsGroup/BtnRight"));
    EXPECT_EQ(input.GetHorizontal(), 1);
    events.PointerDown(2, CentreOf("Hud/ButtonsGroup/BtnJump"));
    EXPECT_TRUE(input.IsHeld(InputAction::Jump));
    events.PointerUp(2, CentreOf("Hud/ButtonsGroup/BtnJump"));
    EXPECT_FALSE(input.IsHeld(InputAction::Jump));
    // Finger 1 is still down on the arrow, so lifting finger 2 must leave the axis alone.
    EXPECT_EQ(input.GetHorizontal(), 1);

    // Sliding off lets go; sliding back holds again.
    events.PointerMove(1, Pixel(960, 540));
    EXPECT_EQ(input.GetHorizontal(), 0);
    events.PointerMove(1, CentreOf("Hud/ArrowsGroup/BtnRight"));
    EXPECT_EQ(input.GetHorizontal(), 1);

    // Hiding the controls mid-press releases what they held.
    events.PointerDown(3, CentreOf("Hud/ButtonsGroup/BtnAttack"));
    controls.buttonsGroup->SetActive(false);
    controls.arrowsGroup->SetActive(false);
    EXPECT_FALSE(input.IsHeld(InputAction::Attack));
    EXPECT_EQ(input.GetHorizontal(), 0);
    // The fingers lift only after their buttons are hidden. These late releases must not push the
    // axis away from zero by letting go a second time.
    events.PointerUp(1, Pixel(0, 0));
    events.PointerUp(3, Pixel(0, 0));
    EXPECT_EQ(input.GetHorizontal(), 0);
}

TEST_F(OnScreenControlsTest, SitInTheBottomCornersAndAreNeverNavigated) {
    Screen::Set(2400, 1080);  // a phone: wider than the reference
    const Rect left = UiLayout::ResolveRect(*FindObjectByPath("Hud/ArrowsGroup/BtnLeft"));
    const Rect jump = UiLayout::ResolveRect(*FindObjectByPath("Hud/ButtonsGroup/BtnJump"));
    EXPECT_FLOAT_EQ(left.x, 72);
    EXPECT_FLOAT_EQ(left.y, 72);
    // Measured from the right edge of the real screen: 2400 - 72 = 2328, the same margin BtnLeft
    // keeps on the left.
    EXPECT_FLOAT_EQ(jump.x + jump.width, 2400 - 72);
    EXPECT_GE(jump.width, 96);
    events.Navigate(MoveDirection::Right);
    EXPECT_EQ(events.selected(), nullptr);
}

TEST_F(OnScreenControlsTest, ShowOnlyWhileTouchIsTheInputInUse) {
    // Wired as the scene does: added to the canvas, then given its groups.
    auto* touchOnly = FindObjectByPath("Hud")->AddComponent<TouchControlsSwitch>();
    touchOnly->input = &input;
    touchOnly->arrowsGroup = controls.arrowsGroup;
    touchOnly->buttonsGroup = controls.buttonsGroup;
    Frames(1);
    const auto shown = [&] {
        // Both groups must agree, which lets one of them answer for the pair.
        EXPECT_EQ(controls.arrowsGroup->activeSelf(), controls.buttonsGroup->activeSelf());
        return controls.buttonsGroup->activeSelf();
    };
    EXPECT_FALSE(shown()) << "a desktop starts on the keyboard";
    input.UseInputKind(InputKind::Touch);
    // No frame runs after the change of input kind, so the switch has to react within the call.
    EXPECT_TRUE(shown());
    // The finger that brought them back can press them at once.
    events.PointerDown(1, CentreOf("Hud/ButtonsGroup/BtnJump"));
    EXPECT_TRUE(input.IsHeld(InputAction::Jump));
    events.PointerUp(1, CentreOf("Hud/ButtonsGroup/BtnJump"));
    input.UseInputKind(InputKind::Gamepad);
    EXPECT_FALSE(shown());
    // Gone with its object, it follows no more.
    DestroyNow(touchOnly);
    input.UseInputKind(InputKind::Touch);
    // The gamepad had hidden the groups, so staying hidden under touch shows that the destroyed
    // switch no longer reacts.
    EXPECT_FALSE(shown());
}
