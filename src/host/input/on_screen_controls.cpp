/*
 * Turns pointers on the on-screen buttons into held actions, and builds and shows those buttons. A
 * button lists the ids of the pointers holding it and reports each id's arrival and departure to
 * the input manager as one TouchPress and one TouchRelease, which keeps the manager's holds
 * balanced. Build lays out two groups in opposite bottom corners, and TouchControlsSwitch listens
 * to the manager and toggles the groups when the kind of input changes.
 */
#include "host/input/on_screen_controls.h"

#include <algorithm>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/input/input_manager.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace host {

InputManager& OnScreenButton::Input() const { return input ? *input : InputManager::Main(); }

void OnScreenButton::Engage(std::int64_t pointerId) {
    // OnPointerDrag calls this again while the pointer stays on the button; a second TouchPress
    // for the same id would outlast its single release.
    if (std::find(engaged_.begin(), engaged_.end(), pointerId) != engaged_.end()) return;
    engaged_.push_back(pointerId);
    Input().TouchPress(action);
}

void OnScreenButton::Disengage(std::int64_t pointerId) {
    auto found = std::find(engaged_.begin(), engaged_.end(), pointerId);
    // A pointer that slid off has already been removed, so its later up event ends here without a
    // second release.
    if (found == engaged_.end()) return;
    engaged_.erase(found);
    Input().TouchRelease(action);
}

void OnScreenButton::OnPointerDown(const PointerEvent& event) { Engage(event.pointerId); }

void OnScreenButton::OnPointerDrag(const PointerEvent& event) {
    if (event.over)
        Engage(event.pointerId);
    else
        Disengage(event.pointerId);
}

void OnScreenButton::OnPointerUp(const PointerEvent& event) { Disengage(event.pointerId); }

// Goes through Disengage so that each pointer still listed gets its own TouchRelease.
void OnScreenButton::OnPointerCancel() {
    while (!engaged_.empty()) Disengage(engaged_.back());
}

namespace {

GameObject* Group(const char* name, GameObject* parent, Vector2 corner, Vector2 offset,
                  Vector2 size) {
    GameObject* group = CreateGameObject(name, parent);
    auto* rect = group->AddComponent<RectTransform>();
    // Anchors and pivot share the corner, so offset runs from that corner of the parent to the
    // same corner of the group; the right-hand group needs a negative x to move inward.
    rect->anchorMin = rect->anchorMax = rect->pivot = corner;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return group;
}

void AddButton(GameObject* group, const char* name, InputAction action,
               const std::shared_ptr<Sprite>& sprite, float x, const OnScreenControlsDef& def) {
    GameObject* object = CreateGameObject(name, group);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {x, 0};
    rect->sizeDelta = {def.buttonSize, def.buttonSize};
    auto* image = object->AddComponent<Image>();
    // With a backing sprite the button itself draws the backing and the icon becomes a centred
    // child; by default that icon is 180 * 0.6 = 108 wide.
    image->sprite = def.backingSprite ? def.backingSprite : sprite;
    image->color = def.color;
    if (def.backingSprite) {
        GameObject* iconObject = CreateGameObject("Icon", object);
        auto* iconRect = iconObject->AddComponent<RectTransform>();
        iconRect->anchorMin = iconRect->anchorMax = iconRect->pivot = {0.5f, 0.5f};
        iconRect->sizeDelta = {def.buttonSize * def.iconShare, def.buttonSize * def.iconShare};
        auto* icon = iconObject->AddComponent<Image>();
        icon->sprite = sprite;
        icon->color = def.color;
        icon->raycastTarget = false;  // the button under it takes the touch
    }
    auto* button = object->AddComponent<OnScreenButton>();
    button->action = action;
    button->input = def.input;
    button->targetGraphic = image;
}

}  // namespace

OnScreenControls OnScreenControls::Build(GameObject* parent, const OnScreenControlsDef& def) {
    // By default the second button starts at 180 + 36 = 216 and ends at 396, exactly the group's
    // width of 180 * 2 + 36.
    const Vector2 size{def.buttonSize * 2 + def.spacing, def.buttonSize};
    const float second = def.buttonSize + def.spacing;
    OnScreenControls controls;
    controls.arrowsGroup = Group("ArrowsGroup", parent, {0, 0}, def.margin, size);
    AddButton(controls.arrowsGroup, "BtnLeft", InputAction::Left, def.leftSprite, 0, def);
    AddButton(controls.arrowsGroup, "BtnRight", InputAction::Right, def.rightSprite, second, def);
    controls.buttonsGroup =
        Group("ButtonsGroup", parent, {1, 0}, {-def.margin.x, def.margin.y}, size);
    AddButton(controls.buttonsGroup, "BtnAttack", InputAction::Attack, def.attackSprite, 0, def);
    AddButton(controls.buttonsGroup, "BtnJump", InputAction::Jump, def.jumpSprite, second, def);
    return controls;
}

InputManager& TouchControlsSwitch::Input() const { return input ? *input : InputManager::Main(); }

void TouchControlsSwitch::Listen() {
    // Both OnEnable and Start come here; an unchanged manager keeps its one registration, and a
    // changed one is left before the new one is joined.
    if (listening_ == &Input()) return;
    OnDisable();
    listening_ = &Input();
    listener_ = listening_->AddListener([self = Ref<TouchControlsSwitch>(this)](InputKind) {
        if (TouchControlsSwitch* controls = self.get()) controls->Apply();
    });
}

void TouchControlsSwitch::OnEnable() {
    Listen();
    Apply();
}

void TouchControlsSwitch::Start() {
    Listen();
    Apply();
}

// Uses listening_ rather than Input(), because input may have changed since and the id belongs to
// the manager that issued it.
void TouchControlsSwitch::OnDisable() {
    if (listening_) listening_->RemoveListener(listener_);
    listening_ = nullptr;
}

void TouchControlsSwitch::Apply() {
    const bool touch = Input().inputKind() == InputKind::Touch;
    for (const Ref<GameObject>& group : {arrowsGroup, buttonsGroup})
        if (GameObject* object = group.get()) object->SetActive(touch);
}

}  // namespace host
