#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class Character;
class CharacterController;

/// Base of what a character can do. The Character calls ProcessAbility once per frame while
/// it is alive and not frozen: auto movement first, then the others in component order.
class CharacterAbility : public Behaviour {
public:
    /// Off: the ability does nothing (zones and traps switch it).
    bool AbilityPermitted = true;
    void PermitAbility(bool permitted) { AbilityPermitted = permitted; }

    /// The Character on this object (nullptr when there is none).
    Character* character();
    /// The CharacterController on this object (nullptr when there is none).
    CharacterController* controller();

    /// Once per frame from the Character's Update, when permitted and enabled.
    virtual void ProcessAbility() {}
    /// The character came back to life (respawn): drop what was going on.
    virtual void ResetAbility() {}

private:
    Ref<Character> character_;
    Ref<CharacterController> controller_;
};

}  // namespace host
