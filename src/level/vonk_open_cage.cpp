/*
 * Ends a rescue level once the hero is at the cage and, where one is required, the key is
 * collected. Entering the trigger and KeyCollected each record their half and meet in
 * TryOpenByPlayer, so either may come first. OpenDoor then stops the player characters and counts
 * down to the reward hand-over.
 */
#include "level/vonk_open_cage.h"

#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "host/animation/animator.h"
#include "host/physics/collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_auto_movement.h"
#include "host/platformer/feedback_player.h"
#include "host/render/sprite_skin.h"
#include "level/level_completion.h"
#include "level/ui_hub.h"

void Vonk_OpenCage::Start() { DressPrisoner(); }

void Vonk_OpenCage::DressPrisoner() {
    if (!costumes || !prisonerSkin) return;
    // The loop runs on past a match, so of two skins with the same levelUnlock the later one is
    // worn.
    for (const auto& skin : costumes->skins) {
        if (skin && skin->levelUnlock == GameConstant::idCurrentLevel)
            prisonerSkin->SetLibrary(skin->asset());
    }
}

void Vonk_OpenCage::OpenDoor() {
    if (!LevelCompletion::Complete(playerData.get(), dataSaver.get(), static_cast<bool>(animator)))
        return;
    // A cage opened without a key skips this call.
    if (hasKey_)
        if (IUIHub* hub = UIHub::Instance()) hub->KeyUsed();
    if (animator) {
        animator->SetTrigger("openCage");
        if (victoryFeedback) victoryFeedback->PlayFeedbacks();
    }
    // The level is over: the hero stays beside the cage, in view with the freed character,
    // whether an automatic run carried him or a key is still held (and cannot walk on into
    // a pit that would cost a heart after the finish).
    for (host::Character* character : host::Character::All()) {
        if (character->CharacterType != host::Character::CharacterTypes::Player) continue;
        if (auto* run = character->FindAbility<host::CharacterAutoMovement>())
            run->AutoMove = false;
        character->Disable();
    }
    StartSequence(CountDown());
}

host::Sequence Vonk_OpenCage::CountDown() {
    co_await host::Wait(openGateDuration);
    LevelCompletion::CountDownEnded(playerData.get());
    CheckReward();
}

void Vonk_OpenCage::CheckReward() { LevelCompletion::HandOver(&IUIHub::CheckReward); }

void Vonk_OpenCage::KeyCollected() {
    hasKey_ = true;
    TryOpenByPlayer();
}

// With requiresKey set, entering without the key opens nothing yet; KeyCollected tries again while
// the hero is still inside.
void Vonk_OpenCage::TryOpenByPlayer() {
    if (!openOnPlayerEnter || !playerInside_) return;
    if (requiresKey && !hasKey_) return;
    OpenDoor();
}

void Vonk_OpenCage::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    playerInside_ = true;
    TryOpenByPlayer();
}

void Vonk_OpenCage::OnTriggerExit2D(host::Collider2D* other) {
    // Cleared on leaving, so a key collected elsewhere waits for the next entry.
    if (other && other->CompareTag("Player")) playerInside_ = false;
}
