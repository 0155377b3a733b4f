/*
 * Turns trigger contacts into damage, knock-back and hit-stop. An entering collider is remembered
 * and tried at once, and every fixed step tries the remembered ones again, so the target's own
 * invulnerability is what spaces out the hits. Both paths go through TryDamage, which does the
 * filtering.
 */
#include "host/platformer/damage_on_touch.h"

#include <algorithm>

#include "host/physics/collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_horizontal_movement.h"
#include "host/platformer/health.h"

namespace host {

namespace {
bool IsInside(const GameObject* object, const GameObject* root) {
    for (const GameObject* o = object; o; o = o->transform.parent())
        if (o == root) return true;
    return false;
}
}  // namespace

GameObject* DamageOnTouch::Owner() const {
    // An owner whose reference has gone empty falls back to this object, so callers need no null
    // check of their own.
    if (hasOwner_) {
        if (GameObject* owner = owner_.get()) return owner;
    }
    return gameObject();
}

void DamageOnTouch::OnTriggerEnter2D(Collider2D* other) {
    if (!isActiveAndEnabled() || !other) return;
    // A second entry for the same collider would make FixedUpdate try it twice per step.
    const bool known = std::any_of(inside_.begin(), inside_.end(),
                                   [&](const Ref<Collider2D>& c) { return c.get() == other; });
    if (!known) inside_.push_back(other);
    TryDamage(other);
}

void DamageOnTouch::OnTriggerExit2D(Collider2D* other) {
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [&](const Ref<Collider2D>& c) { return !c || c.get() == other; }),
                  inside_.end());
}

void DamageOnTouch::FixedUpdate() {
    // No stay hook: what is still inside gets hurt again once its invulnerability is over.
    const auto inside = inside_;
    // Walking the copy keeps the loop valid when a hit's callbacks lead to OnTriggerExit2D or
    // OnDisable, which change inside_.
    for (const Ref<Collider2D>& c : inside)
        if (Collider2D* other = c.get(); other && other->isActiveAndEnabled()) TryDamage(other);
}

void DamageOnTouch::TryDamage(Collider2D* other) {
    GameObject* target = other->gameObject();
    if (!(LayerMask::Bit(target->layer) & TargetLayerMask)) return;
    // Another damage area is a weapon, not a body: a bomb that meets the hero's swing, or
    // two blades that cross, hurt nobody.
    if (other->isTrigger && target->GetComponent<DamageOnTouch>() &&
        !target->GetComponent<Health>())
        return;
    // These are the same conditions under which Health ignores damage, checked here so that an
    // ignored blow gives no knock-back, hit-stop or hitDamageable either.
    Health* health = Health::Of(target);
    if (!health || health->IsDead() || health->Invulnerable || !health->isActiveAndEnabled())
        return;
    GameObject* owner = Owner();
    // Checked both ways: the struck Health may sit below the owner, or the owner may be a weapon
    // below the struck character.
    if (IsInside(health->gameObject(), owner) || IsInside(owner, health->gameObject())) return;

    health->Damage(DamageCaused, owner, FlickerDuration, InvincibilityDuration);
    GameObject* struck = health->gameObject();
    if (auto* mover = struck->GetComponent<CharacterController>();
        mover && (KnockbackForce.x != 0 || KnockbackForce.y != 0)) {
        // With the target at x 3 and the owner at x 5, away is -1 and a force of (6, 6) becomes
        // (-6, 6); equal x pushes right.
        const float away =
            struck->transform.position().x >= owner->transform.position().x ? 1.0f : -1.0f;
        mover->Knock({KnockbackForce.x * away, KnockbackForce.y}, KnockbackControlDelay);
        if (auto* walk = struck->GetComponent<CharacterHorizontalMovement>())
            walk->SuspendControl(KnockbackControlDelay);
    }
    if (HitStopDuration > 0) {
        if (auto* victim = struck->GetComponent<Character>()) victim->HitStop(HitStopDuration);
        if (auto* striker = owner->GetComponent<Character>()) striker->HitStop(HitStopDuration);
    }
    hitDamageable.Invoke();
}

}  // namespace host
