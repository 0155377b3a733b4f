#include "level/vonk_finish_level.h"

#include <string>

#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/animation/animator.h"
#include "host/physics/collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/feedback_player.h"
#include "host/platformer/gui_manager.h"
#include "host/platformer/level_event.h"
#include "level/level_manager.h"
#include "level/ui_hub.h"
#include "services/ads_controller.h"
#include "services/loading.h"

namespace {

void HideOnScreenControls() {
    auto* gui = host::GUIManager::Instance();
    if (!gui) return;
    if (gui->Arrows) gui->Arrows->SetActive(false);
    if (gui->Buttons) gui->Buttons->SetActive(false);
}

}  // namespace

void Vonk_FinishLevel::OpenDoor() {
    if (animator) {
        animator->SetTrigger("OpenGate");
        host::LevelEventBus::Trigger(host::LevelEventType::LevelComplete);
    }
    LevelManager::StopHorizontalMovement();
    GameConstant::isFinishLevel = true;
    if (playerData && GameConstant::idCurrentLevel >= playerData->levelUnlock)
        playerData->levelUnlock += 1;
    HideOnScreenControls();
    StartSequence(OpenSequence());
    AnalyticsTracking::TrackEvent("LevelCompleted", "CurrentLevel",
                                  std::to_string(GameConstant::idCurrentLevel - 1));
}

host::Sequence Vonk_FinishLevel::OpenSequence() {
    co_await host::Wait(openGateDuration);
    feedBack.Invoke();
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
    if (playerData && playerData->levelUnlock >= 2 && AdsController::Instance())
        AdsController::Instance()->ShowInterstitial();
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

void Vonk_FinishLevel::CheckLotery() {
    IUIHub* hub = UIHub::Instance();
    if (!hub) return;
    if (hub->CheckLotery()) return;
    Loading::GoToScene(GameConstant::MainMenu);
}

void Vonk_FinishLevel::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other) return;
    character = other->gameObject()->GetComponent<host::Character>();
    if (openOnPlayerEnter && !openedByTrigger_ && other->CompareTag("Player")) {
        openedByTrigger_ = true;
        OpenDoor();
    }
}
