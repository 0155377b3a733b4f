/*
 * Throws a falling character upward from a trigger area. The trigger callbacks only remember or
 * forget a controller; the throw itself is decided in LateUpdate, which looks at the remembered
 * controller each frame.
 */
#include "level/jumper_plate.h"

#include <cmath>

#include "host/animation/animator.h"
#include "host/physics/collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_jump.h"
#include "host/platformer/feedback_player.h"

void JumperPlate::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other) return;
    const bool fromBelow = other->transform().position().y < transform().position().y;
    if (fromBelow && !CanBeActivatedFromBelow) return;
    _controller = other->gameObject()->GetComponent<host::CharacterController>();
    if (host::Animator* a = animator.get()) a->SetTrigger("swap");
}

void JumperPlate::OnTriggerExit2D(host::Collider2D* other) {
    host::CharacterController* controller = _controller.get();
    // Another collider leaving the area must not cancel the throw of the one remembered.
    if (other && controller && other->gameObject() == controller->gameObject()) _controller.reset();
}

void JumperPlate::LateUpdate() {
    host::CharacterController* controller = _controller.get();
    if (!controller) return;
    // Gravity has to be negative for the root below to be real: a boost of 40 with gravity −30
    // gives √2400, about 49 units per second.
    if (controller->IsCollidingBelow() || !controller->IsFalling()) return;
    // v² = −2·h·g: the speed that peaks exactly JumpPlatformBoost units up.
    controller->SetVerticalForce(std::sqrt(-2 * JumpPlatformBoost * controller->gravity));
    // Cleared first, so that characterJump() cannot report an earlier character's ability when
    // this one has none.
    _characterJump.reset();
    if (auto* character = controller->gameObject()->GetComponent<host::Character>())
        _characterJump = character->FindAbility<host::CharacterJump>();
    if (host::CharacterJump* jump = _characterJump.get()) {
        jump->SetCanJumpStop(false);
        jump->SetNumberOfJumpsLeft(1);
    }
    if (host::FeedbackPlayer* feedback = ActivationFeedback.get()) feedback->PlayFeedbacks();
}
