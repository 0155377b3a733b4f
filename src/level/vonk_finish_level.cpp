/*
 * Runs the end of a level as a chain of timed sequences. A tagged collider or a direct call
 * reaches OpenDoor, which goes on only if LevelCompletion accepts the finish. OpenSequence then
 * starts the closing and the count-down side by side, and the count-down ends in the hand-over.
 */
#include "level/vonk_finish_level.h"

#include "host/animation/animator.h"
#include "host/physics/collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/feedback_player.h"
#include "level/level_completion.h"
#include "level/ui_hub.h"

void Vonk_FinishLevel::OpenDoor() {
    if (!LevelCompletion::Complete(playerData.get(), dataSaver.get(), static_cast<bool>(animator)))
        return;
    if (animator) animator->SetTrigger("OpenGate");
    StartSequence(OpenSequence());
}

host::Sequence Vonk_FinishLevel::OpenSequence() {
    co_await host::Wait(openGateDuration);
    feedBack.Invoke();
    // Both waits start here and overlap: with the default durations the gate opens at 0 s, closes
    // at 1.05 s and hands over at 2 s.
    StartSequence(CloseSequence());
    StartSequence(CountDown());
}

host::Sequence Vonk_FinishLevel::CloseSequence() {
    co_await host::Wait(closeGateDuration);
    // With no remembered character the gate still closes; nobody is hidden.
    if (character) character->gameObject()->SetActive(false);
    if (animator) animator->SetTrigger("CloseGate");
}

host::Sequence Vonk_FinishLevel::CountDown() {
    co_await host::Wait(nextLevelDuration);
    LevelCompletion::CountDownEnded(playerData.get());
    CheckLotery();
}

void Vonk_FinishLevel::Victory() {
    if (character) {
        character->SetAnimatorTrigger("Victory");
    }
    if (victoryFeedback) victoryFeedback->PlayFeedbacks();
}

void Vonk_FinishLevel::CheckReward() {
    if (IUIHub* hub = UIHub::Instance()) hub->CheckReward();
}

void Vonk_FinishLevel::CheckLotery() { LevelCompletion::HandOver(&IUIHub::CheckLotery); }

void Vonk_FinishLevel::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other) return;
    // Replaced on each entry, so a collider whose object has no Character leaves null here.
    character = other->gameObject()->GetComponent<host::Character>();
    if (openOnPlayerEnter && other->CompareTag("Player")) OpenDoor();
}
