/*
 * Flips an on/off value and keeps its graphics and its group in step with it. Clicks, submits and
 * both setters go through Set, which checks the group's rule, stores the value, updates the
 * graphics, switches the other members off and then runs the listeners. Enabling registers with
 * the group; disabling or destroying unregisters.
 */
#include "host/ui/toggle.h"

#include "host/ui/toggle_group.h"

namespace host {

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->Register(this);
        // Joining while on makes this toggle the group's choice, so members already on go off.
        if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this, true);
    }
}

void Toggle::Start() { ShowGraphics(); }

void Toggle::OnEnable() {
    ShowGraphics();
    if (ToggleGroup* group = group_.get()) {
        group->Register(this);
        if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = group_.get()) group->Unregister(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.get()) group->Unregister(this);
}

void Toggle::OnPointerUp(const PointerEvent& event) {
    if (event.over && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_) return;
    ToggleGroup* group = group_.get();
    // With the group or the toggle inactive, the one-on rule does not apply and the value changes
    // freely.
    if (group && !(group->isActiveAndEnabled() && isActiveAndEnabled())) group = nullptr;
    if (!value && group && !group->allowSwitchOff && !group->AnyOtherOn(this)) return;
    // Stored before the group is told: the others' Set(false) then finds this toggle on and is not
    // refused.
    isOn_ = value;
    ShowGraphics();
    // The others go off first, so listeners see the old choice end before the new one.
    if (value && group) group->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphics() {
    if (GameObject* on = graphic.get()) on->SetActive(isOn_);
    if (GameObject* off = offGraphic.get()) off->SetActive(!isOn_);
}

}  // namespace host
