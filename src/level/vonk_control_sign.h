#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/object.h"
#include "host/input/input_bindings.h"

namespace host {
class InputManager;
class Sprite;
}  // namespace host

/// What a signpost teaches. HighJump: holding the jump button jumps higher than a tap.
enum class SignControl { Move, Jump, DoubleJump, Attack, HighJump };

/// "move", "jump", "double", "attack", "high": the names the level maps use.
std::string_view SignControlName(SignControl control);
std::optional<SignControl> SignControlFromName(std::string_view name);

/// One cap on a sign's row: its art ("key", "key_wide", "pad_a", "pad_dpad", "touch", ...;
/// empty: a bare label), the text drawn on it and a picture drawn on it (a resource path
/// such as "UI/icons/jump", or empty).
struct ControlGlyph {
    std::string cap;
    std::string label;
    std::string icon;

    friend bool operator==(const ControlGlyph&, const ControlGlyph&) = default;
};

/// The on-screen buttons' icons (resource paths) by action, for what touch shows.
using TouchIcons = std::array<std::string, host::kInputActionCount>;

/// The caps that show a control for one kind of input, left to right, from the binding
/// table (the first key or button bound to each action): key caps named after the keys on
/// the keyboard, face buttons, the d-pad and the stick on a gamepad, the on-screen buttons'
/// own icons on touch. A double jump is the jump twice, a high jump the jump and "hold".
/// An action with nothing bound shows
/// a "?" cap, so a broken table is seen instead of an empty board.
std::vector<ControlGlyph> ControlGlyphs(SignControl control, host::InputKind kind,
                                        const std::vector<host::InputBinding>& bindings,
                                        const TouchIcons& touchIcons);

/// The short name a key cap shows: "J", "Space", "Shift", "Enter", "Num 4".
std::string KeyCapName(SDL_Scancode key);

/// "key:J", "key[UI/icons/arrow_left]", "pad_x:X", "touch[UI/icons/attack]", ":×2",
/// space-separated.
std::string DescribeGlyphs(const std::vector<ControlGlyph>& glyphs);

/// Height of the caps' row above the sign's foot, world units (the boards' art leaves it
/// free: CAP_ROW_Y in tools/art_signs.py).
inline constexpr float kSignCapRowHeight = 2.4f;

/// A signpost that shows its control for the input the player is using: the caps of
/// ControlGlyphs, laid out in a centred row on the board, redrawn whenever the input in
/// use changes or the bindings are replaced (the input manager tells it).
class Vonk_ControlSign : public host::Behaviour {
public:
    SignControl control = SignControl::Jump;
    /// Where the kind and bindings come from; nullptr: InputManager::Main().
    host::InputManager* input = nullptr;
    /// The art of a cap or an icon by name (set by the builder); a null sprite draws nothing.
    std::function<std::shared_ptr<host::Sprite>(const std::string& name)> spriteFor;
    TouchIcons touchIcons;
    /// The sorting order of the caps, their labels and icons: the board's, as children
    /// made after it they draw over it in hierarchy order.
    int sortingOrder = 0;

    /// What the sign shows now (empty before its first activation).
    const std::vector<ControlGlyph>& shown() const { return shown_; }

    /// Gets a line "<control> <kind> <glyphs>" whenever any sign's row changes (--trace).
    static void SetObserver(std::function<void(const std::string& line)> observer);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Lays the row out again for the input in use (the listener calls it).
    void Refresh();

private:
    host::InputManager& Input() const;
    void Show(const std::vector<ControlGlyph>& glyphs);

    std::vector<ControlGlyph> shown_;
    host::InputKind shownKind_ = host::InputKind::Keyboard;
    std::vector<host::Ref<host::GameObject>> slots_;  // children, reused
    int listener_ = 0;
};
