#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>

namespace host {

/// What the player can do, whatever the device.
enum class InputAction { Left, Right, Jump, Attack, Pause };
inline constexpr int kInputActionCount = 5;
inline constexpr std::array<InputAction, kInputActionCount> kInputActions{
    InputAction::Left, InputAction::Right, InputAction::Jump, InputAction::Attack,
    InputAction::Pause};

/// "Left", "Right", "Jump", "Attack", "Pause".
std::string_view InputActionName(InputAction action);

/// The kind of input the player is using: what the game shows its controls for. A mouse
/// counts as the keyboard (they sit together); the on-screen controls are touch.
enum class InputKind { Keyboard, Gamepad, Touch };

/// "keyboard", "gamepad", "touch".
std::string_view InputKindName(InputKind kind);

/// The kind a device starts in before any press: touch on phones and tablets (platform
/// names as SDL_GetPlatform gives them: "Android", "iOS"), else the keyboard.
InputKind StartInputKind(std::string_view platform);

/// The keys and gamepad buttons of one action. Keys are physical positions (scancodes), so
/// the W position jumps on an AZERTY keyboard too.
struct InputBinding {
    InputAction action;
    std::vector<SDL_Scancode> keys;
    std::vector<SDL_GameControllerButton> buttons;
};

/// The one binding table: arrows or A/D move, Space, Up or W jump, J or X attack, Escape
/// pauses; on a gamepad the d-pad moves, A jumps, X attacks, Start pauses. Data, so a
/// rebinding screen can edit it.
std::vector<InputBinding> DefaultBindings();

}  // namespace host
