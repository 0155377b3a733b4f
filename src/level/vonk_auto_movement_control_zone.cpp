/*
 * Steers characters that have the auto-movement ability as they enter a trigger area.
 * OnTriggerEnter2D passes the collider to HandleCollision, which finds the ability, applies the
 * direction mode, then the run mode, and finally invokes feedBack.
 */
#include "level/vonk_auto_movement_control_zone.h"

#include "host/animation/animator.h"
#include "host/physics/collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_auto_movement.h"

void Vonk_AutoMovementControlZone::Awake() {
    _collider = gameObject()->GetComponent<host::Collider2D>();
    if (host::Collider2D* zone = _collider.get()) zone->isTrigger = true;
}

void Vonk_AutoMovementControlZone::OnTriggerEnter2D(host::Collider2D* other) {
    if (other) HandleCollision(other);
}

void Vonk_AutoMovementControlZone::HandleCollision(host::Collider2D* collider) {
    if (!collider) return;
    auto* character = collider->gameObject()->GetComponent<host::Character>();
    // Overwritten at each entry, so a collider without a character or without the ability clears
    // the runner remembered before.
    _characterAutoMovement =
        character ? character->FindAbility<host::CharacterAutoMovement>() : nullptr;
    host::CharacterAutoMovement* runner = _characterAutoMovement.get();
    if (!runner) return;
    // The two modes are independent: ForceLeft with ForceRun sends the runner left and sets it
    // running, while None leaves that half as it was.
    switch (DirectionMode) {
        case DirectionModes::Toggle:
            runner->ChangeDirection();
            break;
        case DirectionModes::ForceLeft:
            runner->ForceDirection(-1);
            break;
        case DirectionModes::ForceRight:
            runner->ForceDirection(1);
            break;
        case DirectionModes::ForceStop:
            runner->ForceDirection(0);
            break;
        case DirectionModes::None:
            break;
    }
    switch (RunMode) {
        case RunModes::ForceWalk:
            runner->SetRun(false);
            break;
        case RunModes::ForceRun:
            runner->SetRun(true);
            break;
        case RunModes::Toggle:
            runner->ToggleRun();
            break;
        case RunModes::None:
            break;
    }
    // Reached for every runner, even when both modes are None.
    feedBack.Invoke();
}
