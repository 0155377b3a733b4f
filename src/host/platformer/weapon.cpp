#include "host/platformer/weapon.h"

#include "host/engine/time.h"
#include "host/platformer/character.h"

namespace host {

void Weapon::SetOwner(Character* owner) { owner_ = owner; }

void Weapon::WeaponStart() {
    if (!isActiveAndEnabled() || !CanUse()) return;
    cooldownLeft_ = TimeBetweenUses;
    if (Character* owner = owner_.get()) owner->SetAnimatorTrigger(AnimationTrigger);
    used.Invoke();
    Use();
}

void Weapon::Update() {
    if (cooldownLeft_ > 0) cooldownLeft_ -= Time::deltaTime;
}

}  // namespace host
