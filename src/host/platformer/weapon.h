#pragma once

#include <string>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"

namespace host {

class Character;

/// Base of weapons. A weapon lives on a child object of its character, inactive until
/// CharacterHandleWeapon equips it.
class Weapon : public Behaviour {
public:
    /// Seconds between two uses.
    float TimeBetweenUses = 0.4f;
    /// A use asked for this many seconds (or less) before the cooldown ends is kept and
    /// happens when it ends, so a player's early press is not lost. 0: such a use is dropped.
    float BufferTime = 0;
    /// Set on the owner's animator at each use.
    std::string AnimationTrigger = "Attack";
    std::string WeaponID;
    /// At each use.
    Responses<> used;

    Character* Owner() const { return owner_.get(); }
    void SetOwner(Character* owner);

    /// A use, when the cooldown allows: sets the trigger, invokes used, then Use(). Late in
    /// the cooldown (see BufferTime) the use waits for its end instead.
    virtual void WeaponStart();
    /// Whether a use waits for the cooldown to end.
    bool UseBuffered() const { return buffered_; }
    /// Whether a use would happen now.
    bool CanUse() const { return cooldownLeft_ <= 0; }

    void Update() override;
    void OnDisable() override;

protected:
    /// What a use does (subclasses).
    virtual void Use() {}

private:
    void Fire();

    Ref<Character> owner_;
    float cooldownLeft_ = 0;
    bool buffered_ = false;
};

}  // namespace host
