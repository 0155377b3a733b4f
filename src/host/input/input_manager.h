#pragma once

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/time.h"
#include "host/input/input_bindings.h"
#include "host/services/vibrator_device.h"

typedef union SDL_Event SDL_Event;

namespace host {

class EventSystem;

/// The one place gameplay reads input from: keyboard (by scancode), gamepads (SDL game
/// controllers, hot-plugged), the on-screen controls and simulated presses, all through
/// one binding table. Pointer events go on to the event system, and so do the arrow keys,
/// Enter and Space (and the d-pad and A) for moving between buttons, and the mouse wheel
/// (to the scroll area under the mouse).
///
/// Edges are per frame: a change that arrives between frames (or during one) shows in
/// WasPressed / WasReleased throughout the next frame the engine runs, and the frame after
/// it no longer does. A press and release before the same frame still counts as pressed.
///
/// It also knows the kind of input in use (inputKind): the kind of the last real press —
/// a key or mouse button, a pad button or the stick pushed past stickPressThreshold, a
/// finger. Releases, mouse motion and a resting stick change nothing, so a pad lying on
/// the desk does not take over from the keyboard.
/// Main thread only.
class InputManager : public RumbleOutput {
public:
    /// The program's input manager; the display's event hook feeds it.
    static InputManager& Main();

    InputManager();
    ~InputManager() override;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    /// The binding table; edit it freely (a change applies from the next event).
    std::vector<InputBinding> bindings = DefaultBindings();
    /// Stick travel (0..1) that counts as rest; beyond it the axis rescales to 0..1.
    float stickDeadZone = 0.25f;
    /// Stick travel (after the dead zone) that also holds Left or Right.
    float stickPressThreshold = 0.5f;
    /// Whether navigation keys and the d-pad also drive the event system.
    bool uiNavigation = true;

    /// Where pointer and navigation events go (nullptr: nowhere). Default: EventSystem::Main().
    void SetEventSystem(EventSystem* events) { events_ = events; }

    /// Takes one SDL event: keys, gamepad buttons, axes and hot-plugging, mouse and touch.
    void HandleSdlEvent(const SDL_Event& event);

    /// −1 (left) … 1 (right). While a key, the d-pad or an on-screen arrow holds Left or
    /// Right, they decide in whole steps (both at once: 0); otherwise the stick gives its
    /// travel past the dead zone.
    float GetHorizontal() const;
    /// Makes GetHorizontal read value (−1..1) until a real Left or Right press or release
    /// changes the input (a video offer or the finish stops the hero this way).
    void SetHorizontalMovement(float value);
    bool IsHeld(InputAction action) const;
    bool WasPressed(InputAction action) const;
    bool WasReleased(InputAction action) const;

    /// Holds or releases an action as a device would (replays, tests). Without a kind the
    /// input in use stays as it is; with one, a press is a real press of that kind.
    void Simulate(InputAction action, bool pressed);
    void Simulate(InputAction action, bool pressed, InputKind kind);

    /// The kind of input the player used last (see above); StartInputKind of the platform
    /// until the first press.
    InputKind inputKind() const { return kind_; }
    /// Makes kind the input in use, as its first press would (telling the listeners when
    /// it changes).
    void UseInputKind(InputKind kind);
    /// Replaces the binding table and tells the listeners, so shown controls follow a
    /// rebinding at once.
    void SetBindings(std::vector<InputBinding> table);

    /// Called with the kind in use whenever it changes and whenever SetBindings replaces
    /// the table. Returns an id for RemoveListener; a listener must be removed before what
    /// it refers to dies.
    using Listener = std::function<void(InputKind)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);
    /// The on-screen controls: each press must be matched by one release.
    void TouchPress(InputAction action);
    void TouchRelease(InputAction action);
    /// Lets go of everything held (the window lost focus).
    void ReleaseAll();

    /// Starts SDL's game controller support and opens the pads already plugged in; later
    /// ones arrive through hot-plug events. Also routes vibrations to their rumble motors.
    /// False when SDL's game controller subsystem cannot start (no pads then).
    bool OpenGamepads();
    /// Closes every pad (before SDL shuts down).
    void CloseGamepads();
    int gamepadCount() const;

    /// Rumble on every open pad, for that many milliseconds.
    void Rumble(std::int64_t milliseconds) override;
    void StopRumble() override;

    /// Real seconds (on Time::unscaledTime) since the last input of any kind: a key, a pad
    /// button or the stick past its dead zone, the mouse moved, pressed or turned, a
    /// finger, an on-screen control, a simulated press or NoteInput; from the clock's start
    /// before the first. A player who leaves the game alone lets it do less.
    double secondsSinceInput() const;
    /// Counts as input now: a scripted click, which goes to the event system directly.
    void NoteInput() { lastInputTime_ = Time::unscaledTime; }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;  // null for pads only seen through events
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        float stickX = 0;  // after the dead zone, −1..1
    };
    struct ActionState {
        bool held = false;
        int pressedFrame = -1;
        int releasedFrame = -1;
    };
    static int Index(InputAction action) { return static_cast<int>(action); }
    /// Held by keys, pad buttons, on-screen controls or simulation (not the stick).
    bool DigitalHeld(InputAction action) const;
    float StickX() const;
    void Refresh();
    void OnKey(const SDL_Event& event, bool down);
    void OnPadButton(const SDL_Event& event, bool down);
    void OnPointer(const SDL_Event& event);
    void AddPad(int deviceIndex);
    void RemovePad(int instanceId);
    void NotifyListeners() const;

    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    std::map<int, Pad> pads_;  // by joystick instance id
    std::array<int, kInputActionCount> touchHolds_{};
    std::array<bool, kInputActionCount> simulated_{};
    std::array<ActionState, kInputActionCount> states_{};
    EventSystem* events_;
    bool gamepadsOpen_ = false;
    bool horizontalOverridden_ = false;
    Vector2 mousePixel_;  // the mouse's last position, screen pixels
    float horizontalOverride_ = 0;
    double lastInputTime_ = 0;  // Time::unscaledTime
    InputKind kind_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace host
