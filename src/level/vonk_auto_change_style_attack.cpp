/*
 * Swaps the equipped weapon when the character lands or leaves the ground. Update polls the
 * controller every frame, and the isNormal and isAir pair acts as a latch, so ChangeWeapon runs
 * once per change.
 */
#include "level/vonk_auto_change_style_attack.h"

#include "host/animation/animator.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_handle_weapon.h"
#include "host/platformer/weapon.h"

void Vonk_AutoChangeStyleAttack::Awake() {
    host::GameObject* self = gameObject();
    if (!character) character = self->GetComponent<host::Character>();
    if (!controller) controller = self->GetComponent<host::CharacterController>();
    if (!handleWeapon) handleWeapon = self->GetComponent<host::CharacterHandleWeapon>();
}

void Vonk_AutoChangeStyleAttack::Start() {
    isNormal = true;
    isAir = false;
}

void Vonk_AutoChangeStyleAttack::Update() {
    host::CharacterController* mover = controller.get();
    host::CharacterHandleWeapon* handle = handleWeapon.get();
    if (!mover || !handle) return;
    const bool onGround = mover->IsGrounded() || mover->IsCollidingBelow();
    // Start leaves isNormal true and isAir false, so the first switch is to the ground attack. It
    // flips both flags, and only the air branch can run next. A character that starts in the air
    // keeps its weapon until it has landed once.
    if (onGround && isNormal && !isAir) {
        if (host::Character* c = character.get())
            if (host::Animator* a = c->CharacterAnimator()) a->SetBool("MeleeAttack", false);
        handle->ChangeWeapon(normalAttack.get(), "", false);
        isNormal = false;
        isAir = true;
    } else if (!onGround && isAir && !isNormal) {
        handle->ChangeWeapon(airAttack.get(), "", false);
        isNormal = true;
        isAir = false;
    }
}
