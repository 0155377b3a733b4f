#pragma once

#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class Toggle;

/// Makes its active toggles act as one choice: turning one on turns the others off, and
/// unless allowSwitchOff, exactly one stays on (from the first frame on, the first member
/// is switched on if none is).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    /// The active members, in joining order.
    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;  ///< the members that are on
    bool AnyTogglesOn() const;
    /// Turns every member off (even when switching off is not allowed).
    void SetAllTogglesOff(bool sendCallback = true);
    /// Repairs the one-on rule: none on → the first member on; several → only the first.
    void EnsureValidState();

    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    /// A member turned on: every other member goes off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback);
    bool AnyOtherOn(const Toggle* toggle) const;

    std::vector<Ref<Toggle>> members_;
};

}  // namespace host
