/*
 * Holds its members as references that can go empty and enforces the single choice by calling back
 * into Toggle::Set. A toggle registers itself, asks AnyOtherOn before going off and calls
 * NotifyToggleOn once it is on. The queries all build on Toggles(), which leaves out inactive
 * members.
 */
#include "host/ui/toggle_group.h"

#include <algorithm>

#include "host/ui/toggle.h"

namespace host {

// Returns a new list, so a callback that changes members_ does not upset the loop of a caller.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> toggles;
    for (const auto& ref : members_)
        if (Toggle* t = ref.get(); t && t->isActiveAndEnabled()) toggles.push_back(t);
    return toggles;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : Toggles())
        if (t->isOn()) on.push_back(t);
    return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Set refuses to switch off the last toggle that is on, so the rule is lifted for the loop and
    // then put back.
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, sendCallback);
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        const std::vector<Toggle*> all = Toggles();
        if (!allowSwitchOff && !all.empty()) all.front()->SetIsOn(true);
        return;
    }
    // With the second and third members on, the second stays and the third goes off, running its
    // listeners.
    if (on.size() > 1) NotifyToggleOn(on.front(), true);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Register(Toggle* toggle) {
    // Emptied references are dropped first; a toggle already listed keeps its place and is not
    // added twice.
    members_.erase(
        std::remove_if(members_.begin(), members_.end(), [](const Ref<Toggle>& r) { return !r; }),
        members_.end());
    for (const auto& ref : members_)
        if (ref.get() == toggle) return;
    members_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    members_.erase(
        std::remove_if(members_.begin(), members_.end(),
                       [toggle](const Ref<Toggle>& r) { return !r || r.get() == toggle; }),
        members_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* other : Toggles())
        if (other != toggle && other->isOn()) other->Set(false, sendCallback);
}

bool ToggleGroup::AnyOtherOn(const Toggle* toggle) const {
    for (Toggle* t : Toggles())
        if (t != toggle && t->isOn()) return true;
    return false;
}

}  // namespace host
