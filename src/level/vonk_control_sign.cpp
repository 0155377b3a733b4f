/*
 * Shows which key, pad button or touch icon performs a control, as a row of caps, and redraws it
 * when the input changes. Refresh turns the control, the current input kind and the bindings into
 * glyphs, returns early if they match what is shown, and otherwise has Show lay them out on
 * reusable slot objects. OnEnable and OnDisable add and remove the input listener, with a
 * listener_ of 0 meaning none.
 */
#include "level/vonk_control_sign.h"

#include <algorithm>
#include <utility>

#include <SDL_keyboard.h>

#include "host/data/resources.h"
#include "host/engine/scene.h"
#include "host/input/input_manager.h"
#include "host/render/sprite_art.h"
#include "host/render/sprite_renderer.h"
#include "host/render/world_text.h"

namespace {

using host::InputAction;
using host::InputKind;

// Read in both directions, by SignControlName and SignControlFromName, so the two agree. A control
// without a row here is named "?".
constexpr std::array<std::pair<SignControl, std::string_view>, 5> kControls{{
    {SignControl::Move, "move"},
    {SignControl::Jump, "jump"},
    {SignControl::DoubleJump, "double"},
    {SignControl::Attack, "attack"},
    {SignControl::HighJump, "high"},
}};

/// Caps stand this far apart on the row, world units.
constexpr float kCapGap = 0.12f;
/// A bare label's width, world units: a sign ("×2") or a word ("hold").
constexpr float kLabelWidth = 0.55f;
constexpr float kWordLabelWidth = 1.0f;
/// An icon fills this much of its cap's height.
constexpr float kIconShare = 0.8f;
/// Labels: a tall letter on a small cap, a smaller word on a wide one.
constexpr float kLetterSize = 0.4f;
constexpr float kWordSize = 0.3f;
// Show picks between these two by whether the cap has a picture behind the label.
const host::Color kLabelOnCap{1, 1, 1, 1};
const host::Color kLabelOnWood{0.169f, 0.176f, 0.259f, 1};  // the art's outline colour

// One observer shared by all signs. As a function-local static it is built on first use, so it
// exists whenever SetObserver is called.
std::function<void(const std::string&)>& Observer() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

// The first binding of the action wins. The result points into the caller's vector and lasts only
// until that vector changes.
const host::InputBinding* BindingOf(const std::vector<host::InputBinding>& bindings,
                                    InputAction action) {
    for (const host::InputBinding& binding : bindings)
        if (binding.action == action) return &binding;
    return nullptr;
}

ControlGlyph Unbound() { return {"key", "?", ""}; }

/// Letters count, not bytes: "×2" is two.
std::ptrdiff_t Letters(const std::string& label) {
    // UTF-8 continuation bytes look like 10xxxxxx, which the mask turns into 0x80. "×2" is the
    // bytes C3 97 32: 97 is skipped, so the count is 2.
    return std::count_if(label.begin(), label.end(), [](char c) { return (c & 0xC0) != 0x80; });
}

// Pictures only the first key of the binding: an icon for left, right and up, a printed name for
// the rest.
ControlGlyph KeyGlyph(const std::vector<host::InputBinding>& bindings, InputAction action) {
    const host::InputBinding* binding = BindingOf(bindings, action);
    if (!binding || binding->keys.empty()) return Unbound();
    const SDL_Scancode key = binding->keys.front();
    switch (key) {
        case SDL_SCANCODE_LEFT:
            return {"key", "", "UI/icons/arrow_left"};
        case SDL_SCANCODE_RIGHT:
            return {"key", "", "UI/icons/arrow_right"};
        case SDL_SCANCODE_UP:
            return {"key", "", "UI/icons/jump"};  // the jump icon is an arrow up
        default:
            break;
    }
    std::string name = KeyCapName(key);
    // Measured before name is moved away below. "F5" has two bytes and fits the square cap; "F10"
    // has three and takes the wide one.
    const bool wide = name.size() > 2;
    return {wide ? "key_wide" : "key", std::move(name), ""};
}

// The d-pad caps carry no label, as the picture already says the direction; an unlisted button
// gets the general cap with "?".
ControlGlyph PadGlyph(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return {"pad_a", "A", ""};
        case SDL_CONTROLLER_BUTTON_B:
            return {"pad_b", "B", ""};
        case SDL_CONTROLLER_BUTTON_X:
            return {"pad_x", "X", ""};
        case SDL_CONTROLLER_BUTTON_Y:
            return {"pad_y", "Y", ""};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return {"pad_dpad_left", "", ""};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return {"pad_dpad_right", "", ""};
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return {"pad_dpad_up", "", ""};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return {"pad_dpad_down", "", ""};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return {"pad_other", "LB", ""};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return {"pad_other", "RB", ""};
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return {"pad_other", "LS", ""};
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return {"pad_other", "RS", ""};
        case SDL_CONTROLLER_BUTTON_START:
            return {"pad_other", "Start", ""};
        case SDL_CONTROLLER_BUTTON_BACK:
            return {"pad_other", "Back", ""};
        default:
            return {"pad_other", "?", ""};
    }
}

ControlGlyph PadGlyph(const std::vector<host::InputBinding>& bindings, InputAction action) {
    const host::InputBinding* binding = BindingOf(bindings, action);
    if (!binding || binding->buttons.empty()) return {"pad_other", "?", ""};
    return PadGlyph(binding->buttons.front());
}

std::vector<ControlGlyph> Glyphs(SignControl control, InputKind kind,
                                 const std::vector<host::InputBinding>& bindings,
                                 const TouchIcons& touchIcons) {
    const auto one = [&](InputAction action) -> ControlGlyph {
        switch (kind) {
            case InputKind::Keyboard:
                return KeyGlyph(bindings, action);
            case InputKind::Gamepad:
                return PadGlyph(bindings, action);
            case InputKind::Touch:
                break;
        }
        // Indexed by the action's numeric value, so the icons must be stored in the order of
        // InputAction.
        const std::string& icon = touchIcons[static_cast<int>(action)];
        if (icon.empty()) return {"touch", "?", ""};
        return {"touch", "", icon};
    };
    switch (control) {
        case SignControl::Move: {
            ControlGlyph left = one(InputAction::Left), right = one(InputAction::Right);
            if (kind != InputKind::Gamepad) return {left, right};
            // The stick always moves; a d-pad bound both ways is one picture.
            if (left.cap == "pad_dpad_left" && right.cap == "pad_dpad_right")
                return {{"pad_stick", "", ""}, {"pad_dpad", "", ""}};
            // Reached when the directions are not both on the d-pad: with Left on X and Right on B
            // the row is stick, pad_x, pad_b.
            return {{"pad_stick", "", ""}, left, right};
        }
        case SignControl::Jump:
            return {one(InputAction::Jump)};
        case SignControl::DoubleJump: {
            const ControlGlyph jump = one(InputAction::Jump);
            // A wide cap twice would not fit the board: the cap, then "×2".
            if (jump.cap == "key_wide") return {jump, {"", "\u00D72", ""}};
            return {jump, jump};
        }
        case SignControl::Attack:
            return {one(InputAction::Attack)};
        case SignControl::HighJump:
            // The empty cap name makes "hold" a bare label, which Show writes without a picture
            // behind it.
            return {one(InputAction::Jump), {"", "hold", ""}};
    }
    return {};
}

}  // namespace

// The view refers to a string literal, so callers may keep it.
std::string_view SignControlName(SignControl control) {
    for (const auto& [value, name] : kControls)
        if (value == control) return name;
    return "?";
}

std::optional<SignControl> SignControlFromName(std::string_view name) {
    for (const auto& [value, text] : kControls)
        if (text == name) return value;
    return std::nullopt;
}

// Left and right modifiers share one name, as a cap does not tell them apart. Keys not listed fall
// back to SDL's own name.
std::string KeyCapName(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_RETURN:
            return "Enter";
        case SDL_SCANCODE_ESCAPE:
            return "Esc";
        case SDL_SCANCODE_BACKSPACE:
            return "Bksp";
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return "Shift";
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return "Ctrl";
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return "Alt";
        case SDL_SCANCODE_DOWN:
            return "Down";
        default:
            break;
    }
    std::string name = SDL_GetScancodeName(key);
    // The prefix is 7 characters long, so "Keypad 5" becomes "Num 5".
    if (name.starts_with("Keypad ")) name = "Num " + name.substr(7);
    // SDL returns an empty string for a scancode it has no name for.
    if (name.empty()) name = "?";
    return name;
}

std::vector<ControlGlyph> ControlGlyphs(SignControl control, host::InputKind kind,
                                        const std::vector<host::InputBinding>& bindings,
                                        const TouchIcons& touchIcons) {
    return Glyphs(control, kind, bindings, touchIcons);
}

// Gives one word per glyph, as cap:label[icon] with empty parts left out. A double jump on the
// space bar reads "key_wide:Space :×2".
std::string DescribeGlyphs(const std::vector<ControlGlyph>& glyphs) {
    std::string text;
    for (const ControlGlyph& glyph : glyphs) {
        if (!text.empty()) text += ' ';
        text += glyph.cap;
        if (!glyph.label.empty()) text += ":" + glyph.label;
        if (!glyph.icon.empty()) text += "[" + glyph.icon + "]";
    }
    return text;
}

// Replaces any earlier observer; an empty function turns reporting off, since Refresh tests it
// before calling.
void Vonk_ControlSign::SetObserver(std::function<void(const std::string& line)> observer) {
    Observer() = std::move(observer);
}

// Looked up afresh at each call, so input must not change while the sign is enabled: OnDisable has
// to reach the manager that issued listener_.
host::InputManager& Vonk_ControlSign::Input() const {
    return input ? *input : host::InputManager::Main();
}

void Vonk_ControlSign::OnEnable() {
    if (listener_ == 0) {
        // Captures a Ref instead of this, so a call that comes after the sign is gone finds null
        // and does nothing.
        listener_ = Input().AddListener([self = host::Ref<Vonk_ControlSign>(this)](InputKind) {
            if (Vonk_ControlSign* sign = self.get()) sign->Refresh();
        });
    }
    // The device or the bindings may have changed while no listener was registered.
    Refresh();
}

void Vonk_ControlSign::OnDisable() {
    if (listener_ != 0) Input().RemoveListener(listener_);
    // Clearing the id lets OnDestroy call this again after a normal disable without removing the
    // listener twice.
    listener_ = 0;
}

void Vonk_ControlSign::OnDestroy() { OnDisable(); }

void Vonk_ControlSign::Refresh() {
    const InputKind kind = Input().inputKind();
    std::vector<ControlGlyph> glyphs = ControlGlyphs(control, kind, Input().bindings, touchIcons);
    // The slots_ test forces the first drawing even if the glyphs equal the initial shown_. A
    // change to sortingOrder or spriteFor alone does not get past this check.
    if (glyphs == shown_ && kind == shownKind_ && !slots_.empty()) return;
    shownKind_ = kind;
    Show(glyphs);
    // Moved only after Show has read the glyphs; from here on shown_ holds the row, which is why
    // the observer's line is built from it.
    shown_ = std::move(glyphs);
    if (Observer())
        Observer()(std::string(SignControlName(control)) + " " +
                   std::string(host::InputKindName(kind)) + " " + DescribeGlyphs(shown_));
}

// Works in two passes: the first measures every glyph, since centring needs the total width and
// labels and icons need the final height; the second places them.
void Vonk_ControlSign::Show(const std::vector<ControlGlyph>& glyphs) {
    const auto sprite = [this](const std::string& name) -> std::shared_ptr<host::Sprite> {
        return name.empty() || !spriteFor ? nullptr : spriteFor(name);
    };
    // Widths first, for a row centred on the sign.
    std::vector<std::shared_ptr<host::Sprite>> caps;
    std::vector<float> widths;
    // The least row height; a taller cap picture raises it for the whole row.
    float height = 0.625f;
    float total = 0;
    for (const ControlGlyph& glyph : glyphs) {
        caps.push_back(sprite(glyph.cap));
        const float bare = Letters(glyph.label) <= 2 ? kLabelWidth : kWordLabelWidth;
        const host::Vector2 size =
            caps.back() ? host::SpriteNativeSize(*caps.back()) * (1 / host::kReferencePixelsPerUnit)
                        : host::Vector2{bare, height};
        // A picture of zero width still takes up a label's width, so its neighbours do not land on
        // top of it.
        widths.push_back(size.x > 0 ? size.x : kLabelWidth);
        if (caps.back() && size.y > 0) height = std::max(height, size.y);
        total += widths.back();
    }
    // A row of n caps has n - 1 gaps. The max keeps an empty row from wrapping the unsigned 0 - 1
    // to a huge number.
    total += kCapGap * static_cast<float>(std::max<std::size_t>(glyphs.size(), 1) - 1);

    // Slots are only ever added; a shorter row hides the surplus further down, and a later long
    // row uses them again.
    while (slots_.size() < glyphs.size()) {
        host::GameObject* slot = gameObject()->scene()->CreateGameObject("Cap", gameObject());
        slot->layer = gameObject()->layer;
        slot->AddComponent<host::SpriteRenderer>();
        auto* label = slot->AddComponent<host::WorldText>();
        label->sortingOrder = sortingOrder;
        // Has to be the slot's first child, because the placing pass finds it with GetChild(0).
        host::GameObject* icon = gameObject()->scene()->CreateGameObject("Icon", slot);
        icon->layer = gameObject()->layer;
        icon->AddComponent<host::SpriteRenderer>()->sortingOrder = sortingOrder;
        slots_.emplace_back(slot);
    }
    // x is the left edge of the next cap. Two caps 0.6 wide give a total of 1.32, so x starts at
    // -0.66 and the centres fall at -0.36 and 0.36.
    float x = -total / 2;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        host::GameObject* slot = slots_[i].get();
        if (!slot) continue;
        if (i >= glyphs.size()) {
            slot->SetActive(false);
            continue;
        }
        const ControlGlyph& glyph = glyphs[i];
        slot->SetActive(true);
        slot->transform.localPosition = {x + widths[i] / 2, kSignCapRowHeight, 0};
        x += widths[i] + kCapGap;
        auto* cap = slot->GetComponent<host::SpriteRenderer>();
        cap->sprite = caps[i];
        cap->sortingOrder = sortingOrder;
        auto* label = slot->GetComponent<host::WorldText>();
        label->text = glyph.label;
        label->color = caps[i] ? kLabelOnCap : kLabelOnWood;
        label->fontSize = Letters(glyph.label) <= 2 ? kLetterSize : kWordSize;
        // Inside the cap's face, clear of its rim.
        label->size = {std::max(widths[i] - 0.16f, 0.2f), height};
        host::GameObject* iconObject = slot->transform.GetChild(0);
        auto* icon = iconObject->GetComponent<host::SpriteRenderer>();
        icon->sprite = sprite(glyph.icon);
        // A reused slot may still carry the scale of its previous icon.
        iconObject->transform.localScale = host::Vector3::one();
        if (icon->sprite) {
            const host::Vector2 native = host::SpriteNativeSize(*icon->sprite);
            const float tallest = std::max(native.x, native.y) / host::kReferencePixelsPerUnit;
            // Fits the longer side, keeping proportions. At height 0.625 the target is 0.5, so an
            // icon of 1 by 0.5 units is drawn 0.5 by 0.25.
            const float scale = tallest > 0 ? height * kIconShare / tallest : 1;
            iconObject->transform.localScale = {scale, scale, 1};
        }
    }
}
