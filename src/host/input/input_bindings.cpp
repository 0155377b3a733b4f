/*
 * Supplies the names, the starting input kind and the default binding table, all without state.
 * InputManager takes its first kind from StartInputKind and compares its keys and buttons with the
 * rows of such a table.
 */
#include "host/input/input_bindings.h"

namespace host {

std::string_view InputActionName(InputAction action) {
    switch (action) {
        case InputAction::Left:
            return "Left";
        case InputAction::Right:
            return "Right";
        case InputAction::Jump:
            return "Jump";
        case InputAction::Attack:
            return "Attack";
        case InputAction::Pause:
            return "Pause";
    }
    // Reached only by a value cast from outside the enum, as each enumerator returns above.
    return "?";
}

std::string_view InputKindName(InputKind kind) {
    switch (kind) {
        case InputKind::Keyboard:
            return "keyboard";
        case InputKind::Gamepad:
            return "gamepad";
        case InputKind::Touch:
            return "touch";
    }
    return "?";
}

InputKind StartInputKind(std::string_view platform) {
    // The match is exact and case-sensitive; other names, an empty one included, give the
    // keyboard.
    return platform == "Android" || platform == "iOS" ? InputKind::Touch : InputKind::Keyboard;
}

std::vector<InputBinding> DefaultBindings() {
    return {
        {InputAction::Left, {SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
        {InputAction::Right,
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
        {InputAction::Jump,
         {SDL_SCANCODE_SPACE, SDL_SCANCODE_UP, SDL_SCANCODE_W},
         {SDL_CONTROLLER_BUTTON_A}},
        {InputAction::Attack, {SDL_SCANCODE_J, SDL_SCANCODE_X}, {SDL_CONTROLLER_BUTTON_X}},
        {InputAction::Pause, {SDL_SCANCODE_ESCAPE}, {SDL_CONTROLLER_BUTTON_START}},
    };
}

}  // namespace host
