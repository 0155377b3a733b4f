/*
 * These tests feed hand-made SDL events into InputManager and check what comes out: held actions
 * and their one-frame edges, the horizontal axis, widget clicks and selection, scrolling, the kind
 * of device in use and the time since the last input. Small helper functions build the events, so
 * no real device is needed. InputTest runs without an event system and looks at actions alone,
 * while InputUiTest connects one so that the same events also reach widgets. Edges are read from a
 * component's Update, because they are tied to the frame.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/engine/engine.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/input/input_manager.h"
#include "host/services/vibrator_device.h"
#include "host/ui/scroll_area.h"
#include "host/ui/ui_fixture.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

// Takes the physical key and the symbol it types separately, so a test can imitate a keyboard
// layout other than the current one.
SDL_Event Key(SDL_Scancode code, SDL_Keycode symbol, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = symbol;
    return e;
}

SDL_Event Key(SDL_Scancode code, bool down) {
    // Looks up the symbol that the current layout gives this physical key, for tests where the
    // layout does not matter.
    return Key(code, SDL_GetKeyFromScancode(code), down);
}

SDL_Event PadButton(int pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    // SDL tells controllers apart by this id, so events meant to belong to one pad must use the
    // same number.
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event PadStick(int pad, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // SDL stick values run from -32768 to 32767; the parameter is an int only so that callers need
    // no casts.
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

SDL_Event PadRemoved(int pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

/// Writes what it sees of one action in each Update: Held, Pressed, Released, or '-'.
class ActionWatcher : public Component {
public:
    // Must be set before the next frame, since Update uses it without a null check; Watch does
    // this right after adding the component.
    InputManager* input = nullptr;
    InputAction action = InputAction::Jump;
    std::vector<std::string> frames;
    void Update() override {
        // One three-letter entry per frame: "HP-" is a fresh press still held, "H--" a key held
        // from before, "--R" a release, and "-PR" a press and release that both fell between two
        // updates.
        frames.push_back(std::string(input->IsHeld(action) ? "H" : "-") +
                         (input->WasPressed(action) ? "P" : "-") +
                         (input->WasReleased(action) ? "R" : "-"));
    }
};

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without an event system the events drive only the actions, and no widget can take part.
        input.SetEventSystem(nullptr);
    }
    ActionWatcher* Watch(InputAction action) {
        auto* w = CreateGameObject("Watcher")->AddComponent<ActionWatcher>();
        w->input = &input;
        w->action = action;
        return w;
    }
    InputManager input;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(InputTest, KeysAreBoundByPhysicalPosition) {
    const struct {
        SDL_Scancode key;
        InputAction action;
    } bound[] = {
        {SDL_SCANCODE_LEFT, InputAction::Left},   {SDL_SCANCODE_A, InputAction::Left},
        {SDL_SCANCODE_RIGHT, InputAction::Right}, {SDL_SCANCODE_D, InputAction::Right},
        {SDL_SCANCODE_SPACE, InputAction::Jump},  {SDL_SCANCODE_UP, InputAction::Jump},
        {SDL_SCANCODE_W, InputAction::Jump},      {SDL_SCANCODE_J, InputAction::Attack},
        {SDL_SCANCODE_X, InputAction::Attack},    {SDL_SCANCODE_ESCAPE, InputAction::Pause},
    };
    for (const auto& b : bound) {
        input.HandleSdlEvent(Key(b.key, true));
        // Checks all actions and not just the expected one, so a key bound to a second action by
        // mistake fails too.
        for (InputAction a : kInputActions)
            EXPECT_EQ(input.IsHeld(a), a == b.action)
                << SDL_GetScancodeName(b.key) << " / " << InputActionName(a);
        // Released before the next row; otherwise its action would still be held and break the
        // check on the other actions.
        input.HandleSdlEvent(Key(b.key, false));
        EXPECT_FALSE(input.IsHeld(b.action));
    }

    // On an AZERTY keyboard the key in the W position types 'z': it still jumps, and the
    // key that types 'w' (in the Z position) does not.
    input.HandleSdlEvent(Key(SDL_SCANCODE_Z, SDLK_w, true));
    EXPECT_FALSE(input.IsHeld(InputAction::Jump));
    input.HandleSdlEvent(Key(SDL_SCANCODE_W, SDLK_z, true));
    EXPECT_TRUE(input.IsHeld(InputAction::Jump));
    input.HandleSdlEvent(Key(SDL_SCANCODE_W, SDLK_z, false));

    // The table is data: a rebinding applies to the next key.
    for (InputBinding& binding : input.bindings)
        if (binding.action == InputAction::Attack) binding.keys = {SDL_SCANCODE_K};
    // The new list replaced the old one, so J no longer attacks and K does.
    input.HandleSdlEvent(Key(SDL_SCANCODE_J, true));
    EXPECT_FALSE(input.IsHeld(InputAction::Attack));
    input.HandleSdlEvent(Key(SDL_SCANCODE_K, true));
    EXPECT_TRUE(input.IsHeld(InputAction::Attack));
}

TEST_F(InputTest, HorizontalAxisFromKeysPadAndStick) {
    // The rows fit a dead zone of a quarter of the travel with the rest stretched to the full
    // range: 20479 is 0.625 of 32767, and (0.625 - 0.25) / 0.75 = 0.5. At 24575 the axis is 0.667
    // and Right counts as held, while 0.5 is not enough for that.
    const struct {
        int raw;
        float axis;
        bool right;  // also holds Right
    } stick[] = {
        {0, 0, false},         {6553, 0, false}, {8000, 0, false},    {20479, 0.5f, false},
        {24575, 0.667f, true}, {32767, 1, true}, {-32768, -1, false}, {-6000, 0, false},
    };
    for (const auto& s : stick) {
        // All rows use pad 3, so each event replaces the stick's previous position.
        input.HandleSdlEvent(PadStick(3, s.raw));
        EXPECT_NEAR(input.GetHorizontal(), s.axis, 1e-3) << s.raw;
        EXPECT_EQ(input.IsHeld(InputAction::Right), s.right) << s.raw;
    }
    input.HandleSdlEvent(PadStick(3, 32767));
    input.HandleSdlEvent(Key(SDL_SCANCODE_A, true));  // a key wins over the stick
    EXPECT_EQ(input.GetHorizontal(), -1);
    input.HandleSdlEvent(Key(SDL_SCANCODE_D, true));  // both ways: standing still
    EXPECT_EQ(input.GetHorizontal(), 0);
    // Letting go of both keys brings back the 1 of the stick, which has been pushed fully right
    // all along.
    input.HandleSdlEvent(Key(SDL_SCANCODE_A, false));
    input.HandleSdlEvent(Key(SDL_SCANCODE_D, false));
    EXPECT_EQ(input.GetHorizontal(), 1);

    // The D-pad overrides the stick just as a key does.
    input.HandleSdlEvent(PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    EXPECT_EQ(input.GetHorizontal(), -1);
    input.HandleSdlEvent(PadButton(3, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(input.IsHeld(InputAction::Jump));

    // Unplugging the pad lets go of all it held.
    input.HandleSdlEvent(PadRemoved(3));
    // Exactly 0 shows that both were dropped: a D-pad left behind would give -1 and a stick left
    // behind 1.
    EXPECT_EQ(input.GetHorizontal(), 0);
    EXPECT_FALSE(input.IsHeld(InputAction::Jump));
    EXPECT_FALSE(input.IsHeld(InputAction::Right));
}

TEST_F(InputTest, EdgesLastExactlyOneFrame) {
    ActionWatcher* watcher = Watch(InputAction::Jump);
    Frames(1);
    input.HandleSdlEvent(Key(SDL_SCANCODE_SPACE, true));
    input.HandleSdlEvent(Key(SDL_SCANCODE_SPACE, true, true));  // key repeat is no new press
    // Two frames after each change: the first shows the edge, the second shows that it is gone.
    Frames(2);
    input.HandleSdlEvent(Key(SDL_SCANCODE_SPACE, false));
    Frames(2);
    // A tap inside one frame still counts.
    input.HandleSdlEvent(Key(SDL_SCANCODE_SPACE, true));
    input.HandleSdlEvent(Key(SDL_SCANCODE_SPACE, false));
    Frames(2);
    // In order: idle, pressed, held, released, idle, the tap, idle. The tap is over before its
    // frame reads it, so held is false while both edges are set.
    EXPECT_EQ(watcher->frames, (Strings{"---", "HP-", "H--", "--R", "---", "-PR", "---"}));
}

TEST_F(InputTest, SimulatedPressesActLikeKeysAndSourcesAddUp) {
    ActionWatcher* watcher = Watch(InputAction::Attack);
    input.Simulate(InputAction::Attack, true);
    Frames(1);
    input.HandleSdlEvent(Key(SDL_SCANCODE_J, true));  // a second source: no new edge
    Frames(1);
    // An action is released only when its last source lets go, so there is no release edge here;
    // it comes when J goes up below.
    input.Simulate(InputAction::Attack, false);  // the key still holds it
    Frames(1);
    input.HandleSdlEvent(Key(SDL_SCANCODE_J, false));
    Frames(1);
    EXPECT_EQ(watcher->frames, (Strings{"HP-", "H--", "H--", "--R"}));

    input.Simulate(InputAction::Right, true);
    input.TouchPress(InputAction::Left);
    // Right comes from a simulated press and Left from a touch; the sources combine, and opposite
    // directions cancel to 0.
    EXPECT_EQ(input.GetHorizontal(), 0);
    // Lets go of simulated and touch presses alike.
    input.ReleaseAll();
    EXPECT_FALSE(input.IsHeld(InputAction::Right));
    EXPECT_FALSE(input.IsHeld(InputAction::Left));
}

TEST_F(InputTest, VibrationsReachTheRumbleOutput) {
    struct Motors : RumbleOutput {
        std::vector<std::int64_t> rumbles;
        int stops = 0;
        void Rumble(std::int64_t ms) override { rumbles.push_back(ms); }
        void StopRumble() override { ++stops; }
    } motors;
    VibratorDevice::SetOutput(&motors);
    VibratorDevice::Vibrate(25);
    VibratorDevice::Vibrate(0);  // nothing
    VibratorDevice::Cancel();
    // The device was given a pointer to the local object motors, so it is detached before that
    // object goes out of scope. The call with 40 then has no output to reach.
    VibratorDevice::SetOutput(nullptr);
    VibratorDevice::Vibrate(40);
    VibratorDevice::Reset();
    // Only the first call arrives: 0 is dropped and 40 comes after the output is detached. The one
    // stop comes from Cancel.
    EXPECT_EQ(motors.rumbles, (std::vector<std::int64_t>{25}));
    EXPECT_EQ(motors.stops, 1);
}

namespace {

class InputUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Connects the fixture's event system, so that pointer, navigation and wheel events reach
        // widgets as well as actions.
        input.SetEventSystem(&events);
    }
    InputManager input;
};

// Coordinates are in pixels. The last argument is the mouse id, which lets a test pass off the
// event as SDL's touch mouse.
SDL_Event Mouse(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixels of
    // mouse events.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST_F(InputUiTest, PointerAndNavigationEventsReachTheWidgets) {
    Screen::Set(1280, 720);
    GameObject* menu = MakeCanvas("Menu", 0);
    MakeButton("BtnLeft", menu, 600, 490);  // pixels 400..467 across, 327..393 down
    // The same two-thirds scale puts this button at pixels 800 to 867 across, so the finger at 830
    // of 1280 and half way down, pixel 360, lands on it.
    MakeButton("BtnRight", menu, 1200, 490);

    input.HandleSdlEvent(Mouse(true, 420, 360));
    input.HandleSdlEvent(Mouse(false, 420, 360));
    // Touches also come as mouse events from the touch mouse; only the finger counts.
    input.HandleSdlEvent(Mouse(true, 420, 360, SDL_TOUCH_MOUSEID));
    input.HandleSdlEvent(Mouse(false, 420, 360, SDL_TOUCH_MOUSEID));
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 4, 830.0f / 1280, 0.5f));
    input.HandleSdlEvent(Finger(SDL_FINGERUP, 4, 830.0f / 1280, 0.5f));
    // One click each: counting the touch mouse as well would put "BtnLeft" in the list twice.
    EXPECT_EQ(clicked, (Strings{"BtnLeft", "BtnRight"}));

    input.HandleSdlEvent(Key(SDL_SCANCODE_RETURN, true));  // nothing selected yet: nothing
    input.HandleSdlEvent(Key(SDL_SCANCODE_LEFT, true));    // selects the nearest to the centre
    input.HandleSdlEvent(Key(SDL_SCANCODE_LEFT, false));
    // The first press selected BtnRight, whose middle lies slightly nearer the centre, so this one
    // moves to BtnLeft and Return clicks it. The D-pad then moves back and the pad's A button
    // clicks BtnRight.
    input.HandleSdlEvent(Key(SDL_SCANCODE_LEFT, true));
    input.HandleSdlEvent(Key(SDL_SCANCODE_RETURN, true));
    input.HandleSdlEvent(PadButton(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    input.HandleSdlEvent(PadButton(0, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(clicked, (Strings{"BtnLeft", "BtnRight", "BtnLeft", "BtnRight"}));
}

// Tab walks the widgets in reading order and wraps; Shift+Tab and the left shoulder walk
// back. A row holds widgets not quite level; a widget the arrows skip, Tab skips too.
TEST_F(InputUiTest, TabStepsThroughTheWidgetsInReadingOrder) {
    GameObject* menu = MakeCanvas("Menu", 0);
    // Created in a different order from how they read, so walking in creation order would fail.
    // Heights grow upwards here, so "Low" at 300 comes last.
    MakeButton("Right", menu, 900, 780);
    MakeButton("Left", menu, 200, 820);
    MakeButton("Low", menu, 600, 300);
    MakeButton("Skipped", menu, 1400, 800)->navigable = false;
    auto selected = [&] { return events.selected() ? events.selected()->gameObject()->name : ""; };
    auto tab = [&](bool shift) {
        SDL_Event e = Key(SDL_SCANCODE_TAB, true);
        // The shift state travels inside the key event, so no separate shift press has to be sent
        // first.
        e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
        input.HandleSdlEvent(e);
        return selected();
    };
    EXPECT_EQ(tab(false), "Left");
    EXPECT_EQ(tab(false), "Right");
    EXPECT_EQ(tab(false), "Low");
    // The order is Left, Right, Low, so the fourth step wraps to the start, and the first step
    // back from there wraps to the end.
    EXPECT_EQ(tab(false), "Left");
    EXPECT_EQ(tab(true), "Low");
    EXPECT_EQ(tab(true), "Right");
    input.HandleSdlEvent(PadButton(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    EXPECT_EQ(selected(), "Low");
    input.HandleSdlEvent(PadButton(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    EXPECT_EQ(selected(), "Right");
    events.SetSelected(nullptr);
    EXPECT_EQ(tab(true), "Low");  // backwards from nothing: the last
    input.HandleSdlEvent(Key(SDL_SCANCODE_RETURN, true));
    EXPECT_EQ(clicked, (Strings{"Low"}));
}

namespace {

/// Records the wheel notches that reach it.
class WheelCatcher : public ScrollArea {
public:
    std::vector<Vector2> notches;

protected:
    // Replaces the area's own scrolling, so the notches are only noted and can be compared as they
    // arrived.
    void OnScroll(Vector2 n) override { notches.push_back(n); }
};

SDL_Event Wheel(int x, int y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    // SDL marks reversed scrolling with this flag and leaves the sign as it is, so the receiver
    // has to turn the values round itself.
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event MouseAt(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

}  // namespace

TEST_F(InputUiTest, TheWheelTurnsTheScrollAreaUnderTheMouse) {
    GameObject* menu = MakeCanvas("Menu", 0);
    auto* area = Place("List", menu, 0, 0, 500, 1080)->AddComponent<WheelCatcher>();
    // The wheel events built here carry no position, so the last mouse motion decides which area
    // they go to.
    input.HandleSdlEvent(MouseAt(100, 500));
    input.HandleSdlEvent(Wheel(0, -2));
    input.HandleSdlEvent(Wheel(1, 1, true));   // "natural" scrolling reports it turned over
    input.HandleSdlEvent(MouseAt(1000, 500));  // off the area: nobody gets it
    input.HandleSdlEvent(Wheel(0, 3));
    // Asserted first because the lines below index the list; the third turn, made off the area,
    // must not be in it.
    ASSERT_EQ(area->notches.size(), 2u);
    EXPECT_EQ(area->notches[0].y, -2);
    EXPECT_EQ(area->notches[1].x, -1);
    EXPECT_EQ(area->notches[1].y, -1);
}

TEST(InputKind, PhonesStartInTouchAndEverythingElseOnTheKeyboard) {
    EXPECT_EQ(StartInputKind("Android"), InputKind::Touch);
    EXPECT_EQ(StartInputKind("iOS"), InputKind::Touch);
    EXPECT_EQ(StartInputKind("Linux"), InputKind::Keyboard);
    EXPECT_EQ(StartInputKind("Windows"), InputKind::Keyboard);
    // The desktop test run starts where a desktop player would.
    EXPECT_EQ(InputManager().inputKind(), InputKind::Keyboard);
}

TEST_F(InputUiTest, TheInputInUseFollowsTheLastRealPressAndTellsListeners) {
    std::vector<InputKind> told;
    // The id returned is what RemoveListener needs further down.
    const int id = input.AddListener([&told](InputKind kind) { told.push_back(kind); });
    using K = InputKind;
    // The rows run in sequence, each starting from the kind the one before left. Releases,
    // repeats, motion and a stick not pushed far enough leave the kind alone: 16000 is about half
    // of the travel and does not count, -30000 does. Mouse buttons count as Keyboard, and a press
    // counts even when nothing is bound to it.
    const struct {
        const char* what;
        SDL_Event event;
        InputKind after;
    } steps[] = {
        {"pad button", PadButton(0, SDL_CONTROLLER_BUTTON_B, true), K::Gamepad},
        {"its release", PadButton(0, SDL_CONTROLLER_BUTTON_B, false), K::Gamepad},
        {"mouse motion", MouseAt(200, 200), K::Gamepad},
        {"a touch's mouse copy", Mouse(true, 10, 10, SDL_TOUCH_MOUSEID), K::Gamepad},
        {"key release", Key(SDL_SCANCODE_J, false), K::Gamepad},
        {"key repeat", Key(SDL_SCANCODE_J, SDLK_j, true, true), K::Gamepad},
        {"finger", Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), K::Touch},
        {"finger lifted", Finger(SDL_FINGERUP, 2, 0.5f, 0.5f), K::Touch},
        {"stick at rest noise", PadStick(0, 6000), K::Touch},
        {"stick half way", PadStick(0, 16000), K::Touch},
        {"stick pushed", PadStick(0, -30000), K::Gamepad},
        {"mouse button", Mouse(true, 10, 10), K::Keyboard},
        {"stick back to rest", PadStick(0, 0), K::Keyboard},
        {"unbound pad button", PadButton(1, SDL_CONTROLLER_BUTTON_LEFTSTICK, true), K::Gamepad},
        {"unbound key", Key(SDL_SCANCODE_F5, true), K::Keyboard},
        {"second key", Key(SDL_SCANCODE_SPACE, true), K::Keyboard},
    };
    for (const auto& step : steps) {
        input.HandleSdlEvent(step.event);
        EXPECT_EQ(input.inputKind(), step.after) << step.what;
    }
    // Each change told once, nothing for presses of the kind already in use.
    EXPECT_EQ(told, (std::vector<K>{K::Gamepad, K::Touch, K::Gamepad, K::Keyboard, K::Gamepad,
                                    K::Keyboard}));

    // Replays and tests press as a kind; a kind-less simulation changes nothing.
    told.clear();
    input.Simulate(InputAction::Jump, true);
    // A release does not change the kind even when one is given; only the press below does.
    input.Simulate(InputAction::Jump, false, K::Touch);
    EXPECT_EQ(input.inputKind(), K::Keyboard);
    input.Simulate(InputAction::Jump, true, K::Touch);
    EXPECT_TRUE(input.IsHeld(InputAction::Jump));
    EXPECT_EQ(input.inputKind(), K::Touch);

    // A rebinding tells the listeners too, and a removed listener hears nothing more.
    std::vector<InputBinding> table = DefaultBindings();
    // The first row of the default table belongs to Left, as the last checks of this test rely on.
    table[0].keys = {SDL_SCANCODE_H};
    input.SetBindings(table);
    EXPECT_EQ(input.bindings[0].keys, (std::vector<SDL_Scancode>{SDL_SCANCODE_H}));
    // The first entry comes from the simulated touch press, the second from the new bindings:
    // listeners are called with the current kind although it did not change.
    EXPECT_EQ(told, (std::vector<K>{K::Touch, K::Touch}));
    input.RemoveListener(id);
    input.HandleSdlEvent(Key(SDL_SCANCODE_H, true));
    EXPECT_EQ(input.inputKind(), K::Keyboard);
    EXPECT_TRUE(input.IsHeld(InputAction::Left));
    // The H press did switch the kind to Keyboard, so a listener still attached would have made
    // this 3.
    EXPECT_EQ(told.size(), 2u);
}

// Every real use of a device starts the quiet time again; a stick resting in its dead
// zone, a pad unplugged or the window losing focus do not, and a new engine's clock starts
// the count with it.
TEST_F(InputUiTest, QuietTimeCountsFromTheLastInputOfAnyKind) {
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const struct {
        const char* what;
        SDL_Event event;
        bool counts;
    } uses[] = {
        {"key", Key(SDL_SCANCODE_J, true), true},
        {"key release", Key(SDL_SCANCODE_J, false), true},
        {"mouse motion", MouseAt(200, 200), true},
        {"mouse button", Mouse(true, 10, 10), true},
        {"wheel", Wheel(0, 1), true},
        {"finger", Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f), true},
        {"pad button", PadButton(0, SDL_CONTROLLER_BUTTON_A, true), true},
        {"stick pushed", PadStick(0, 20000), true},
        {"stick at rest noise", PadStick(0, 6000), false},
        {"pad unplugged", PadRemoved(0), false},
        {"focus lost", focusLost, false},
    };
    for (const auto& e : uses) {
        // Lets a second pass before each event, so a return to 0 can be told from a count that was
        // 0 already.
        Seconds(1);
        const double before = input.secondsSinceInput();
        // A lower bound only, because after a row that does not count the time goes on growing:
        // about 2 seconds by the third row from the end has been left behind.
        EXPECT_GE(before, 0.99) << e.what;
        input.HandleSdlEvent(e.event);
        // No frame runs between the two readings, so an event that does not count must leave
        // exactly the same value.
        EXPECT_DOUBLE_EQ(input.secondsSinceInput(), e.counts ? 0 : before) << e.what;
    }
    // Input that does not arrive as an SDL event restarts the count as well, including the release
    // of a touch control.
    const std::function<void()> others[] = {
        [&] { input.Simulate(InputAction::Jump, true); },
        [&] { input.TouchPress(InputAction::Attack); },
        [&] { input.TouchRelease(InputAction::Attack); },
        [&] { input.NoteInput(); },
    };
    for (const auto& use : others) {
        Seconds(1);
        use();
        EXPECT_DOUBLE_EQ(input.secondsSinceInput(), 0);
    }

    Seconds(2);
    // Destroys the old engine before the new one is made; the assignment alone would build the
    // second while the first still existed.
    engine.reset();
    engine = std::make_unique<Engine>();  // the clock starts again
    Seconds(1);
    // A moment remembered from the old clock would lie ahead of the new one and give a wrong, even
    // negative, time. The count must start with the new clock, so one second gives 1.
    EXPECT_NEAR(input.secondsSinceInput(), 1, 1e-6);
}
