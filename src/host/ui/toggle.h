#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"
#include "host/ui/selectable.h"

namespace host {

class ToggleGroup;

/// An on/off switch. A click flips it; in a group that does not allow switching off, the
/// toggle that is on stays on when clicked and turning another on turns it off.
class Toggle : public Selectable {
public:
    /// Called with the new value after every change made by a click or SetIsOn.
    Responses<bool> onValueChanged;
    /// Shown while on, hidden while off (a check mark); optional.
    Ref<GameObject> graphic;
    /// Shown while off, hidden while on; optional.
    Ref<GameObject> offGraphic;

    bool isOn() const { return isOn_; }
    /// Changes the value and runs onValueChanged; setting the current value does nothing.
    /// The group may refuse to switch off its last toggle that is on.
    void SetIsOn(bool value);
    /// The same without running onValueChanged (showing a stored setting).
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const { return group_.get(); }
    /// Joins a group (nullptr: leaves it). Only active toggles take part in their group.
    void SetGroup(ToggleGroup* group);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnPointerUp(const PointerEvent& event) override;
    void OnSubmit() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphics();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace host
