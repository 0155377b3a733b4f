#include "host/platformer/weapon.h"

#include "host/engine/time.h"
#include "host/platformer/character.h"

namespace host {

void Weapon::SetOwner(Character* owner) { owner_ = owner; }

void Weapon::WeaponStart() {
    if (!isActiveAndEnabled()) return;
    if (CanUse()) {
        Fire();
        return;
    }
    if (cooldownLeft_ <= BufferTime) buffered_ = true;
}

void Weapon::Fire() {
    buffered_ = false;
    cooldownLeft_ = TimeBetweenUses;
    if (Character* owner = owner_.get()) owner->SetAnimatorTrigger(AnimationTrigger);
    used.Invoke();
    Use();
}

void Weapon::Update() {
    if (cooldownLeft_ > 0) cooldownLeft_ -= Time::deltaTime;
    if (!buffered_ || !CanUse()) return;
    // A use kept from the cooldown still needs an owner able to act (not dead or frozen).
    Character* owner = owner_.get();
    if (owner && owner->ConditionState() != Character::ConditionStates::Normal) {
        buffered_ = false;
        return;
    }
    Fire();
}

void Weapon::OnDisable() { buffered_ = false; }

}  // namespace host
