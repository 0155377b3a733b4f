/*
 * Turns SDL events into action states for the game and into pointer and navigation calls for the
 * EventSystem. Events, touch controls and Simulate update separate raw records; Refresh merges
 * them into one state per action and stamps a change with the next frame's number, which
 * WasPressed and WasReleased compare with Time::frameCount. So events must be handled before that
 * frame starts counting. The input kind in use is tracked alongside, and listeners hear of
 * changes. Gamepads are opened only after OpenGamepads, which also makes this object the output of
 * VibratorDevice.
 */
#include "host/input/input_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>

#include "host/engine/log.h"
#include "host/engine/time.h"
#include "host/ui/event_system.h"
#include "host/ui/screen.h"

namespace host {
namespace {

// Motor strengths on SDL's scale of 0 to 0xFFFF: about 37 and 75 percent.
constexpr Uint16 kRumbleLow = 0x6000;
constexpr Uint16 kRumbleHigh = 0xC000;

}  // namespace

InputManager& InputManager::Main() {
    static InputManager main;
    return main;
}

InputManager::InputManager()
    : events_(&EventSystem::Main()), kind_(StartInputKind(SDL_GetPlatform())) {}

InputManager::~InputManager() { CloseGamepads(); }

double InputManager::secondsSinceInput() const {
    // A clock started again (a new engine) starts the count again.
    const double now = Time::unscaledTime;
    // With the last input at 50 and a new clock at 3, this gives 3 instead of -47.
    return now - (lastInputTime_ <= now ? lastInputTime_ : 0);
}

void InputManager::HandleSdlEvent(const SDL_Event& event) {
    // This first pass only notes that the player did something; the second acts on the event.
    // Stick motion is missing here because it counts only beyond the dead zone.
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            NoteInput();
            break;
        default:
            break;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            OnKey(event, true);
            break;
        case SDL_KEYUP:
            OnKey(event, false);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            OnPadButton(event, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            OnPadButton(event, false);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // SDL's axis runs from -32768 to 32767, so the lowest value would pass -1 without
                // the clamp.
                const float raw = std::clamp(event.caxis.value / 32767.0f, -1.0f, 1.0f);
                const float travel = std::fabs(raw);
                // The rest of the travel is stretched back over 0..1, so movement starts smoothly:
                // a dead zone of 0.2 turns 0.6 into 0.5. A dead zone of 1 never reaches the
                // division by zero, as travel is at most 1.
                const float x =
                    travel <= stickDeadZone ? 0 : (travel - stickDeadZone) / (1 - stickDeadZone);
                pads_[event.caxis.which].stickX = std::copysign(x, raw);
                if (x > 0) NoteInput();  // a resting stick's jitter is no player
                // The same threshold makes Refresh count the stick as a press, so a light lean
                // leaves the kind alone.
                if (x >= stickPressThreshold) UseInputKind(InputKind::Gamepad);
                Refresh();
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            AddPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemovePad(event.cdevice.which);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            OnPointer(event);
            break;
        case SDL_MOUSEWHEEL:
            if (events_ && event.wheel.which != SDL_TOUCH_MOUSEID) {
                // SDL negates the wheel values when the system scrolls the other way round; this
                // undoes it.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                events_->Scroll(mousePixel_, {flip * static_cast<float>(event.wheel.x),
                                              flip * static_cast<float>(event.wheel.y)});
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen without focus may never arrive, so held actions and
                // pointers would stay down.
                ReleaseAll();
                if (events_) events_->CancelPointers();
            }
            break;
        default:
            break;
    }
}

void InputManager::OnKey(const SDL_Event& event, bool down) {
    const SDL_Scancode code = event.key.keysym.scancode;
    if (code < 0 || code >= SDL_NUM_SCANCODES) return;
    // Menus come first, and the same key press goes on to the actions below: with the default
    // table Space submits and also jumps.
    if (down && events_ && uiNavigation) {
        // Key repeat moves the selection on, as held arrows do in any menu.
        switch (code) {
            case SDL_SCANCODE_LEFT:
                events_->Navigate(MoveDirection::Left);
                break;
            case SDL_SCANCODE_RIGHT:
                events_->Navigate(MoveDirection::Right);
                break;
            case SDL_SCANCODE_UP:
                events_->Navigate(MoveDirection::Up);
                break;
            case SDL_SCANCODE_DOWN:
                events_->Navigate(MoveDirection::Down);
                break;
            case SDL_SCANCODE_TAB:
                events_->NavigateInOrder((event.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
            case SDL_SCANCODE_SPACE:
                if (!event.key.repeat) events_->Submit();
                break;
            default:
                break;
        }
    }
    // Repeats end here, so a key still held after ReleaseAll is not pressed again, and it does not
    // take the input kind back from a gamepad.
    if (event.key.repeat) return;
    if (down) UseInputKind(InputKind::Keyboard);
    keys_[code] = down;
    Refresh();
}

void InputManager::OnPadButton(const SDL_Event& event, bool down) {
    const int button = event.cbutton.button;
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    // The record is created if this pad has none, so it may lack a controller; other methods test
    // for that.
    pads_[event.cbutton.which].buttons[button] = down;
    if (down) UseInputKind(InputKind::Gamepad);
    if (down && events_ && uiNavigation) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                events_->Navigate(MoveDirection::Left);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                events_->Navigate(MoveDirection::Right);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                events_->Navigate(MoveDirection::Up);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                events_->Navigate(MoveDirection::Down);
                break;
            // The shoulders step through the widgets in order, as Tab and Shift+Tab do.
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                events_->NavigateInOrder(button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
                break;
            case SDL_CONTROLLER_BUTTON_A:
                events_->Submit();
                break;
            default:
                break;
        }
    }
    Refresh();
}

// Settles the input kind first, then turns the position into screen pixels and passes it on. Mouse
// and finger share the last step, with the finger's id or kMousePointer telling pointers apart.
void InputManager::OnPointer(const SDL_Event& event) {
    const bool finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP ||
                        event.type == SDL_FINGERMOTION;
    // A trackpad's fingers (some systems report them) steer a pointer, not a touch screen.
    if (event.type == SDL_FINGERDOWN) {
        // SDL knows its touch devices only with video started (asking earlier crashes it).
        const SDL_TouchDeviceType device = SDL_WasInit(SDL_INIT_VIDEO) != 0
                                               ? SDL_GetTouchDeviceType(event.tfinger.touchId)
                                               : SDL_TOUCH_DEVICE_INVALID;
        if (device != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE &&
            device != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
            UseInputKind(InputKind::Touch);
    }
    // A touch's own copy as a mouse press is no mouse.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID)
        UseInputKind(InputKind::Keyboard);
    if (!events_) return;
    std::int64_t pointer = EventSystem::kMousePointer;
    Vector2 pixel;
    if (finger) {
        pointer = event.tfinger.fingerId;
        pixel = {event.tfinger.x * Screen::width, event.tfinger.y * Screen::height};
    } else {
        // Touches also arrive as mouse events; the finger events already carry them.
        const bool motion = event.type == SDL_MOUSEMOTION;
        if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) return;
        if (!motion && event.button.button != SDL_BUTTON_LEFT) return;
        const Uint32 windowId = motion ? event.motion.windowID : event.button.windowID;
        pixel = motion ? Vector2{float(event.motion.x), float(event.motion.y)}
                       : Vector2{float(event.button.x), float(event.button.y)};
        // Window coordinates are points; the screen (and the layout) counts pixels.
        if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            // In a window 800 points wide with a screen of 1600 pixels, x = 100 becomes 200.
            // Without a window or a size the raw position stays.
            if (w > 0 && h > 0) pixel = {pixel.x * Screen::width / w, pixel.y * Screen::height / h};
        }
    }
    if (!finger) mousePixel_ = pixel;  // where the wheel acts
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_MOUSEBUTTONDOWN:
            events_->PointerDown(pointer, pixel);
            break;
        case SDL_FINGERUP:
        case SDL_MOUSEBUTTONUP:
            events_->PointerUp(pointer, pixel);
            break;
        default:
            events_->PointerMove(pointer, pixel);
            break;
    }
}

// One source is enough: a simulated press, a touch control, a key, or a button on any pad. The
// stick is left out, so GetHorizontal can return its analog value. Several rows for one action add
// up.
bool InputManager::DigitalHeld(InputAction action) const {
    const int i = Index(action);
    if (simulated_[i] || touchHolds_[i] > 0) return true;
    for (const InputBinding& binding : bindings) {
        if (binding.action != action) continue;
        // The table is editable data, so codes are checked before they index the arrays.
        for (SDL_Scancode key : binding.keys)
            if (key >= 0 && key < SDL_NUM_SCANCODES && keys_[key]) return true;
        for (SDL_GameControllerButton button : binding.buttons)
            for (const auto& [id, pad] : pads_)
                if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX && pad.buttons[button])
                    return true;
    }
    return false;
}

// The pad pushed furthest wins, whatever its side: 0.3 and -0.7 give -0.7. On a tie the first one
// found stays.
float InputManager::StickX() const {
    float strongest = 0;
    for (const auto& [id, pad] : pads_)
        if (std::fabs(pad.stickX) > std::fabs(strongest)) strongest = pad.stickX;
    return strongest;
}

// The override lasts until the held state of Left or Right changes in Refresh, even if that change
// is a release.
void InputManager::SetHorizontalMovement(float value) {
    horizontalOverride_ = value < -1 ? -1.0f : value > 1 ? 1.0f : value;
    horizontalOverridden_ = true;
}

// An override beats digital input, which beats the stick; opposite keys give 0 even with the stick
// tilted.
float InputManager::GetHorizontal() const {
    if (horizontalOverridden_) return horizontalOverride_;
    const bool right = DigitalHeld(InputAction::Right), left = DigitalHeld(InputAction::Left);
    if (right || left) return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);  // both: standing still
    return StickX();
}

bool InputManager::IsHeld(InputAction action) const { return states_[Index(action)].held; }

// True during one frame only. An event handled while frameCount is 41 is stamped 42; a tap pressed
// and released before that frame sets both stamps, so it is seen here although IsHeld is already
// false.
bool InputManager::WasPressed(InputAction action) const {
    return states_[Index(action)].pressedFrame == Time::frameCount;
}

bool InputManager::WasReleased(InputAction action) const {
    return states_[Index(action)].releasedFrame == Time::frameCount;
}

void InputManager::Refresh() {
    const float stick = StickX();
    for (InputAction action : kInputActions) {
        bool held = DigitalHeld(action);
        if (action == InputAction::Left) held = held || stick <= -stickPressThreshold;
        if (action == InputAction::Right) held = held || stick >= stickPressThreshold;
        ActionState& state = states_[Index(action)];
        // Only real changes leave a stamp: with two Jump keys down, letting one go is no release.
        if (held == state.held) continue;
        state.held = held;
        if (action == InputAction::Left || action == InputAction::Right)
            horizontalOverridden_ = false;
        // The next frame to run is the one that sees the edge.
        (held ? state.pressedFrame : state.releasedFrame) = Time::frameCount + 1;
    }
}

// The simulated press lasts until it is simulated as released or ReleaseAll clears it. Releasing
// it leaves a key that is also down in force.
void InputManager::Simulate(InputAction action, bool pressed) {
    NoteInput();
    simulated_[Index(action)] = pressed;
    Refresh();
}

void InputManager::Simulate(InputAction action, bool pressed, InputKind kind) {
    if (pressed) UseInputKind(kind);
    Simulate(action, pressed);
}

void InputManager::UseInputKind(InputKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    NotifyListeners();
}

// Listeners run here with an unchanged kind, so a call does not prove that the kind changed.
void InputManager::SetBindings(std::vector<InputBinding> table) {
    bindings = std::move(table);
    Refresh();  // what the old table held may be released
    NotifyListeners();
}

int InputManager::AddListener(Listener listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void InputManager::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void InputManager::NotifyListeners() const {
    // A listener may add or remove listeners; those changes apply from the next change.
    const auto listeners = listeners_;
    // A listener removed by an earlier one in this round is still called from the copy, so what it
    // uses must live until the round ends.
    for (const auto& [id, listener] : listeners) listener(kind_);
}

void InputManager::TouchPress(InputAction action) {
    NoteInput();
    // A count, because several on-screen controls may hold the same action; the touch hold ends
    // when the last lets go.
    ++touchHolds_[Index(action)];
    Refresh();
}

void InputManager::TouchRelease(InputAction action) {
    NoteInput();
    int& holds = touchHolds_[Index(action)];
    // Stops at 0: after ReleaseAll a late release would give -1, and the next press would only
    // bring it back to 0, not held.
    if (holds > 0) --holds;
    Refresh();
}

// Clears the input but keeps the controllers open. Refresh then stamps the releases, so the game
// sees them as normal ones.
void InputManager::ReleaseAll() {
    keys_.fill(false);
    touchHolds_.fill(0);
    simulated_.fill(false);
    for (auto& [id, pad] : pads_) {
        pad.buttons.fill(false);
        pad.stickX = 0;
    }
    Refresh();
}

bool InputManager::OpenGamepads() {
    // A second call skips the setup, so one SDL_QuitSubSystem is enough, but it still looks for
    // new devices.
    if (!gamepadsOpen_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(std::string("gamepads are unavailable: ") + SDL_GetError());
            return false;
        }
        gamepadsOpen_ = true;
        VibratorDevice::SetOutput(this);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) AddPad(i);
    return true;
}

void InputManager::CloseGamepads() {
    // After SDL_Quit the controllers are already freed; only forget them then.
    const bool live = gamepadsOpen_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    for (auto& [id, pad] : pads_)
        if (pad.controller && live) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (gamepadsOpen_) {
        if (VibratorDevice::Output() == this) VibratorDevice::SetOutput(nullptr);
        if (live) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        gamepadsOpen_ = false;
    }
    Refresh();
}

int InputManager::gamepadCount() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(),
                                          [](const auto& p) { return p.second.controller; }));
}

void InputManager::AddPad(int deviceIndex) {
    // Without the subsystem there is nothing to open; pads already opened arrive twice
    // (at start and through their added event).
    if (!gamepadsOpen_ || !SDL_IsGameController(deviceIndex)) return;
    // Device indexes shift as pads come and go; the instance id stays and is what button and stick
    // events carry.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (auto found = pads_.find(id); found != pads_.end() && found->second.controller) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("a gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    pads_[id].controller = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Debug(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void InputManager::RemovePad(int instanceId) {
    auto found = pads_.find(instanceId);
    if (found == pads_.end()) return;
    if (found->second.controller) SDL_GameControllerClose(found->second.controller);
    pads_.erase(found);
    Log::Debug("gamepad disconnected");
    Refresh();  // what it held is released
}

void InputManager::Rumble(std::int64_t milliseconds) {
    // Clamped before the cast, since a negative count would turn into a huge unsigned one; ten
    // seconds is the longest run.
    const Uint32 duration = static_cast<Uint32>(std::clamp<std::int64_t>(milliseconds, 0, 10000));
    for (auto& [id, pad] : pads_)
        if (pad.controller)
            SDL_GameControllerRumble(pad.controller, kRumbleLow, kRumbleHigh, duration);
}

void InputManager::StopRumble() {
    // A new rumble replaces the running one, so zero strength ends it at once.
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerRumble(pad.controller, 0, 0, 0);
}

}  // namespace host
