/*
 * Drives toggles, toggle groups and a slider with simulated taps, drags and navigation, and checks
 * both their state and the notices they send. Each toggle made by the fixture appends its name
 * with "+" or "-" to one shared log, so the order of changes across a group can be compared as a
 * single list. Positions are given in reference units from the lower left and turned into screen
 * pixels before they reach the event system.
 */
#include <gtest/gtest.h>

#include "host/ui/slider.h"
#include "host/ui/toggle.h"
#include "host/ui/toggle_group.h"
#include "host/ui/ui_fixture.h"

using namespace host;

namespace {

class WidgetsTest : public UiTest {
protected:
    Toggle* MakeToggle(const std::string& name, GameObject* parent, float x, bool on,
                       ToggleGroup* group) {
        GameObject* o = Place(name, parent, x, 100, 100, 100);
        o->AddComponent<Image>();
        auto* toggle = o->AddComponent<Toggle>();
        // The starting state is set silently and before the listener exists, so it leaves no entry
        // in the log. The group is joined after the listener is added, so a change the group
        // forces is logged.
        toggle->SetIsOnWithoutNotify(on);
        toggle->onValueChanged.Add(
            [this, name](bool v) { changes.push_back(name + (v ? "+" : "-")); });
        toggle->SetGroup(group);
        return toggle;
    }
    std::vector<std::string> changes;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOn) {
    GameObject* canvas = MakeCanvas("Popup", 0);
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* premium = MakeToggle("Premium", canvas, 100, false, group);
    Toggle* rescue = MakeToggle("Rescue", canvas, 300, false, group);
    Toggle* coin = MakeToggle("Coin", canvas, 500, false, group);
    GameObject* check = Place("Check", coin->gameObject(), 0, 0, 10, 10);
    coin->graphic = check;

    Frames(1);  // none on: the first member is switched on
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{premium}));

    // Drops what the group's own first choice logged, so the lists below start with the tap.
    changes.clear();
    Tap(550, 150);
    EXPECT_EQ(changes, (Strings{"Premium-", "Coin+"}));  // the old choice ends first
    EXPECT_TRUE(check->activeSelf());
    Tap(550, 150);  // clicking the one that is on keeps it on
    EXPECT_TRUE(coin->isOn());
    rescue->SetIsOn(true);
    rescue->SetIsOn(true);  // already on: no second notice
    EXPECT_EQ(changes, (Strings{"Premium-", "Coin+", "Coin-", "Rescue+"}));
    EXPECT_FALSE(check->activeSelf());
    // Code cannot switch off the last one that is on either, until allowSwitchOff is set further
    // down.
    rescue->SetIsOn(false);
    EXPECT_TRUE(rescue->isOn());

    // A hidden member leaves the group; the others still keep one on.
    rescue->gameObject()->SetActive(false);
    // Hiding the chosen member does not pick a successor by itself; EnsureValidState does, and it
    // takes the first member still in the group.
    EXPECT_FALSE(group->AnyTogglesOn());
    group->EnsureValidState();
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{premium}));
    // Coming back on, it takes the choice again.
    rescue->gameObject()->SetActive(true);
    // Rescue stayed on while hidden, so on its return Premium has to give way.
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{rescue}));

    group->allowSwitchOff = true;
    rescue->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, GroupWithSeveralOnKeepsTheFirst) {
    GameObject* canvas = MakeCanvas("Popup", 0);
    auto* group = canvas->AddComponent<ToggleGroup>();
    group->SetEnabled(false);  // a disabled group does not interfere
    Toggle* a = MakeToggle("A", canvas, 100, true, group);
    MakeToggle("B", canvas, 300, true, group);
    MakeToggle("C", canvas, 500, true, group);
    EXPECT_EQ(group->ActiveToggles().size(), 3u);
    group->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{a}));
    // A was on from the start and is kept, so it sends no notice.
    EXPECT_EQ(changes, (Strings{"B-", "C-"}));
}

TEST_F(WidgetsTest, LoneToggleFlipsOnClickAndSubmit) {
    GameObject* canvas = MakeCanvas("Setting", 0);
    Toggle* music = MakeToggle("Music", canvas, 100, true, nullptr);
    // The tap turns it off and the submit turns it on again; the second tap is ignored, which
    // leaves two notices.
    Tap(150, 150);
    events.SetSelected(music);
    events.Submit();
    music->interactable = false;
    Tap(150, 150);
    EXPECT_EQ(changes, (Strings{"Music-", "Music+"}));
}

TEST_F(WidgetsTest, SliderFollowsADragAlongItsRectangle) {
    GameObject* canvas = MakeCanvas("Setting", 0);
    GameObject* o = Place("Volume", canvas, 100, 100, 400, 40);
    auto* slider = o->AddComponent<Slider>();
    auto* fill = Place("Fill", o, 0, 0, 400, 40)->AddComponent<Image>();
    // The fill lies over the whole slider, so it is kept from catching the pointer itself.
    fill->raycastTarget = false;
    fill->type = Image::Type::Filled;
    slider->fillImage = fill;
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });

    events.PointerDown(1, Pixel(200, 120));  // a quarter of the way
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    events.PointerMove(1, Pixel(900, 500));  // dragging past the end, even off the slider
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    events.PointerMove(1, Pixel(0, 120));
    // x = 0 is left of the slider's start at 100 and is held at 0. Releasing at the same point
    // adds no fourth value.
    events.PointerUp(1, Pixel(0, 120));
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f, 0.0f}));

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // (231 - 100) / 400 = 0.3275 of the range 0 to 10, rounded to the whole number 3.
    events.PointerDown(1, Pixel(231, 120));  // 3.275 of 10
    events.PointerUp(1, Pixel(231, 120));
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    events.SetSelected(slider);
    events.Navigate(MoveDirection::Right);  // a selected slider takes left and right
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(events.selected(), slider);

    slider->interactable = false;  // a progress bar: only code moves it
    // On a usable slider this press would give 9.5, since (480 - 100) / 400 = 0.95. SetValue still
    // works, but is held within maxValue.
    events.PointerDown(1, Pixel(480, 120));
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    slider->SetValue(12);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}
