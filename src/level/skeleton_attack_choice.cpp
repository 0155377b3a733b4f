/*
 * Carries out one strike: measures the hero's distance on x, equips through the switcher, shows
 * the matching picture, turns, then attacks.
 */
#include "level/skeleton_attack_choice.h"

#include "host/platformer/character.h"
#include "host/render/sprite_renderer.h"
#include "level/vonk_seleketon_attack.h"

namespace {

// When several characters are of the player type, the last one listed wins.
const host::Character* Hero() {
    const host::Character* hero = nullptr;
    for (const host::Character* c : host::Character::All())
        if (c->CharacterType == host::Character::CharacterTypes::Player) hero = c;
    return hero;
}

}  // namespace

void SkeletonAttackChoice::Act() {
    Vonk_SeleketonAttack* switcher = attack.get();
    if (!switcher) return;
    const host::Character* hero = Hero();
    // Without a hero the skeleton stays where it stands: the sword, facing as it was.
    const float dx = hero ? hero->transform().position().x - transform().position().x : 0;
    // Both bounds are strict: with swordDistance 2, a dx of 1.9 means the sword and exactly 2 the
    // bow.
    const bool near = dx > -swordDistance && dx < swordDistance;
    if (near)
        switcher->ChangeWepon1();
    else
        switcher->ChangeWepon2();
    if (picture) picture->sprite = near ? swordLook : bowLook;
    if (host::Character* self = character.get()) {
        // A dx of 0 counts as left.
        if (hero && (dx > 0) != self->IsFacingRight()) self->Flip();
        self->SetAnimatorTrigger(attackTrigger);
    }
    switcher->Attack2();
}
