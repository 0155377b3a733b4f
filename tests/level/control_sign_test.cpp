/*
 * Compares the glyphs chosen for a control sign with expected text. ControlGlyphs takes the
 * control, the input kind, a binding table and the touch icons; DescribeGlyphs flattens its result
 * into a string such as "key:J" or "touch[UI/jump]", a style followed by a label after a colon or
 * a picture in brackets, with spaces between glyphs. Cases use the default bindings, a copy with
 * one action changed by Rebound, or no bindings at all. A second test turns controls into names
 * and back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/input/input_bindings.h"
#include "level/vonk_control_sign.h"

using host::InputAction;
using host::InputKind;

namespace {

TouchIcons Icons() {
    TouchIcons icons;
    icons[static_cast<int>(InputAction::Left)] = "UI/left";
    icons[static_cast<int>(InputAction::Right)] = "UI/right";
    icons[static_cast<int>(InputAction::Jump)] = "UI/jump";
    icons[static_cast<int>(InputAction::Attack)] = "UI/attack";
    return icons;
}

/// The default table with one action's keys and buttons replaced.
std::vector<host::InputBinding> Rebound(InputAction action, const std::vector<SDL_Scancode>& keys,
                                        const std::vector<SDL_GameControllerButton>& buttons) {
    // Both lists get overwritten below, so an empty one unbinds: Rebound(InputAction::Attack,
    // {SDL_SCANCODE_K, SDL_SCANCODE_J}, {}) leaves attack with two keys and no pad button.
    std::vector<host::InputBinding> table = host::DefaultBindings();
    for (host::InputBinding& binding : table)
        if (binding.action == action) {
            // Copies: an action may have more than one binding.
            binding.keys = keys;
            binding.buttons = buttons;
        }
    return table;
}

}  // namespace

TEST(ControlSign, ShowsTheBoundControlOfTheInputInUse) {
    const auto defaults = host::DefaultBindings();
    // A double jump repeats a narrow glyph, as in "key:W key:W", but a wide one appears once with
    // a times-two mark after it. A high jump is the jump glyph followed by "hold".
    const struct {
        // Serves as the failure message and also selects the case that runs without touch icons.
        const char* what;
        SignControl control;
        InputKind kind;
        // Each case owns its table; an empty one means the action has no entry at all and must
        // give "key:?".
        std::vector<host::InputBinding> bindings;
        // With left on a shoulder button, moving reads "pad_stick pad_other:LB pad_dpad_right":
        // the stick stays, while the joint d-pad glyph gives way to one glyph per direction.
        std::string shown;
    } cases[] = {
        {"keys move", SignControl::Move, InputKind::Keyboard, defaults,
         "key[UI/icons/arrow_left] key[UI/icons/arrow_right]"},
        {"keys jump", SignControl::Jump, InputKind::Keyboard, defaults, "key_wide:Space"},
        {"a wide key twice does not fit", SignControl::DoubleJump, InputKind::Keyboard, defaults,
         "key_wide:Space :\u00D72"},
        {"keys attack", SignControl::Attack, InputKind::Keyboard, defaults, "key:J"},
        {"keys high jump: the jump held", SignControl::HighJump, InputKind::Keyboard, defaults,
         "key_wide:Space :hold"},
        {"pad high jump", SignControl::HighJump, InputKind::Gamepad, defaults, "pad_a:A :hold"},
        {"touch high jump", SignControl::HighJump, InputKind::Touch, defaults,
         "touch[UI/jump] :hold"},
        {"pad move: stick and d-pad", SignControl::Move, InputKind::Gamepad, defaults,
         "pad_stick pad_dpad"},
        {"pad jump", SignControl::Jump, InputKind::Gamepad, defaults, "pad_a:A"},
        {"pad double jump", SignControl::DoubleJump, InputKind::Gamepad, defaults,
         "pad_a:A pad_a:A"},
        {"pad attack", SignControl::Attack, InputKind::Gamepad, defaults, "pad_x:X"},
        {"touch move", SignControl::Move, InputKind::Touch, defaults,
         "touch[UI/left] touch[UI/right]"},
        {"touch double jump", SignControl::DoubleJump, InputKind::Touch, defaults,
         "touch[UI/jump] touch[UI/jump]"},
        {"touch attack", SignControl::Attack, InputKind::Touch, defaults, "touch[UI/attack]"},
        // Rebindings: the first key or button bound is the one shown.
        {"attack on K", SignControl::Attack, InputKind::Keyboard,
         Rebound(InputAction::Attack, {SDL_SCANCODE_K, SDL_SCANCODE_J}, {}), "key:K"},
        {"jump on Shift, twice", SignControl::DoubleJump, InputKind::Keyboard,
         Rebound(InputAction::Jump, {SDL_SCANCODE_LSHIFT}, {}), "key_wide:Shift :\u00D72"},
        {"jump on W, twice", SignControl::DoubleJump, InputKind::Keyboard,
         Rebound(InputAction::Jump, {SDL_SCANCODE_W}, {}), "key:W key:W"},
        {"jump on W, held", SignControl::HighJump, InputKind::Keyboard,
         Rebound(InputAction::Jump, {SDL_SCANCODE_W}, {}), "key:W :hold"},
        {"attack on keypad 5", SignControl::Attack, InputKind::Keyboard,
         Rebound(InputAction::Attack, {SDL_SCANCODE_KP_5}, {}), "key_wide:Num 5"},
        {"attack on the right shoulder", SignControl::Attack, InputKind::Gamepad,
         Rebound(InputAction::Attack, {}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}), "pad_other:RB"},
        {"move left on a shoulder", SignControl::Move, InputKind::Gamepad,
         Rebound(InputAction::Left, {}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}),
         "pad_stick pad_other:LB pad_dpad_right"},
        {"move left on A", SignControl::Move, InputKind::Keyboard,
         Rebound(InputAction::Left, {SDL_SCANCODE_A}, {}), "key:A key[UI/icons/arrow_right]"},
        // Nothing bound: a question mark, never an empty board.
        {"no attack key", SignControl::Attack, InputKind::Keyboard,
         Rebound(InputAction::Attack, {}, {}), "key:?"},
        {"no attack button", SignControl::Attack, InputKind::Gamepad,
         Rebound(InputAction::Attack, {}, {}), "pad_other:?"},
        {"no jump in the table", SignControl::Jump, InputKind::Keyboard, {}, "key:?"},
        {"no touch icon", SignControl::Jump, InputKind::Touch, defaults, "touch:?"},
    };
    for (const auto& c : cases) {
        TouchIcons icons = Icons();
        // The case is recognised by its text, so renaming it would leave the icons in place and
        // show "touch[UI/jump]" instead of "touch:?".
        if (std::string(c.what) == "no touch icon") icons = {};
        EXPECT_EQ(DescribeGlyphs(ControlGlyphs(c.control, c.kind, c.bindings, icons)), c.shown)
            << c.what;
    }
}

TEST(ControlSign, NamesTheLevelMapsUse) {
    // The round trip also catches two controls sharing a name, since one of them would come back
    // as the other.
    for (SignControl control : {SignControl::Move, SignControl::Jump, SignControl::DoubleJump,
                                SignControl::Attack, SignControl::HighJump})
        EXPECT_EQ(SignControlFromName(SignControlName(control)), control);
    // The literal is pinned because the round trip alone would still pass if the spelling changed
    // on both sides.
    EXPECT_EQ(SignControlFromName("double"), SignControl::DoubleJump);
    // An unrecognised spelling, here one with a capital letter, gives nullopt rather than some
    // default control.
    EXPECT_EQ(SignControlFromName("Jump"), std::nullopt);
}
