#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/input/input_bindings.h"
#include "host/ui/selectable.h"

namespace host {

class GameObject;
class InputManager;
class Sprite;

/// Holds an input action while a pointer presses it and stays on it: the on-screen arrows
/// and buttons for touch and mouse. Sliding off lets go; sliding back on holds again.
/// Never selected by navigation.
class OnScreenButton : public Selectable {
public:
    InputAction action = InputAction::Jump;
    /// Where the presses go; nullptr: InputManager::Main().
    InputManager* input = nullptr;

    OnScreenButton() { navigable = false; }

protected:
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel() override;

private:
    InputManager& Input() const;
    void Engage(std::int64_t pointerId);
    void Disengage(std::int64_t pointerId);

    std::vector<std::int64_t> engaged_;  // pointers holding the action now
};

/// How the on-screen controls look and where they sit, in reference pixels.
struct OnScreenControlsDef {
    std::shared_ptr<Sprite> leftSprite;
    std::shared_ptr<Sprite> rightSprite;
    std::shared_ptr<Sprite> jumpSprite;
    std::shared_ptr<Sprite> attackSprite;
    /// Drawn under each icon, the size of the button (nullptr: the icons alone). The
    /// icon then sits on it, iconShare of the button's size.
    std::shared_ptr<Sprite> backingSprite;
    float iconShare = 0.6f;
    float buttonSize = 180;  ///< each button is a square this big (touch targets ≥ 96)
    float spacing = 36;      ///< between the buttons of a group
    Vector2 margin{72, 72};  ///< from the bottom-left and bottom-right corners
    Color color{1, 1, 1, 0.85f};
    InputManager* input = nullptr;  ///< nullptr: InputManager::Main()
};

/// The touch controls: "ArrowsGroup" (BtnLeft, BtnRight) at the bottom left and
/// "ButtonsGroup" (BtnAttack, BtnJump) at the bottom right, built under an interface
/// object (a canvas or a safe-area panel). Their presses feed the same actions as the keys.
struct OnScreenControls {
    GameObject* arrowsGroup = nullptr;
    GameObject* buttonsGroup = nullptr;

    static OnScreenControls Build(GameObject* parent, const OnScreenControlsDef& def = {});
};

/// Shows the on-screen control groups while touch is the input in use and hides them while
/// a keyboard or a gamepad is, where they would only cover the level: a phone starts with
/// them, a desktop without, and either follows the player's last press. Put it on an
/// object that stays active (the canvas).
class TouchControlsSwitch : public Behaviour {
public:
    Ref<GameObject> arrowsGroup;
    Ref<GameObject> buttonsGroup;
    /// Whose input in use it follows; nullptr: InputManager::Main().
    InputManager* input = nullptr;

    void OnEnable() override;
    /// Again here: groups and input set after the component was added count too.
    void Start() override;
    void OnDisable() override;

private:
    InputManager& Input() const;
    void Listen();
    void Apply();

    InputManager* listening_ = nullptr;  // whose listener listener_ is
    int listener_ = 0;
};

}  // namespace host
