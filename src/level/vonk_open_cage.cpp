#include "level/vonk_open_cage.h"

#include <string>

#include "game_state/analytics_tracking.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/animation/animator.h"
#include "host/physics/collider2d.h"
#include "host/platformer/feedback_player.h"
#include "host/platformer/gui_manager.h"
#include "host/platformer/level_event.h"
#include "host/render/sprite_skin.h"
#include "level/level_manager.h"
#include "level/ui_hub.h"
#include "services/ads_controller.h"
#include "services/loading.h"

void Vonk_OpenCage::Start() { DressPrisoner(); }

void Vonk_OpenCage::DressPrisoner() {
    if (!costumes || !prisonerSkin) return;
    for (const auto& skin : costumes->skins) {
        if (skin && skin->levelUnlock == GameConstant::idCurrentLevel)
            prisonerSkin->SetLibrary(skin->asset());
    }
}

void Vonk_OpenCage::OpenDoor() {
    if (animator) {
        animator->SetTrigger("openCage");
        host::LevelEventBus::Trigger(host::LevelEventType::LevelComplete);
        if (victoryFeedback) victoryFeedback->PlayFeedbacks();
    }
    LevelManager::StopHorizontalMovement();
    GameConstant::isFinishLevel = true;
    if (playerData && GameConstant::idCurrentLevel >= playerData->levelUnlock)
        playerData->levelUnlock += 1;
    if (auto* gui = host::GUIManager::Instance()) {
        if (gui->Arrows) gui->Arrows->SetActive(false);
        if (gui->Buttons) gui->Buttons->SetActive(false);
    }
    AnalyticsTracking::TrackEvent("LevelCompleted", "CurrentLevel",
                                  std::to_string(GameConstant::idCurrentLevel - 1));
    StartSequence(CountDown());
}

host::Sequence Vonk_OpenCage::CountDown() {
    co_await host::Wait(openGateDuration);
    if (playerData && playerData->levelUnlock >= 2 && AdsController::Instance())
        AdsController::Instance()->ShowInterstitial();
    CheckReward();
}

void Vonk_OpenCage::CheckReward() {
    IUIHub* hub = UIHub::Instance();
    if (!hub) return;
    if (hub->CheckReward()) return;
    Loading::GoToScene(GameConstant::MainMenu);
}

void Vonk_OpenCage::KeyCollected() {
    hasKey_ = true;
    TryOpenByPlayer();
}

void Vonk_OpenCage::TryOpenByPlayer() {
    if (!openOnPlayerEnter || openedByTrigger_ || !playerInside_) return;
    if (requiresKey && !hasKey_) return;
    openedByTrigger_ = true;
    OpenDoor();
}

void Vonk_OpenCage::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    playerInside_ = true;
    TryOpenByPlayer();
}

void Vonk_OpenCage::OnTriggerExit2D(host::Collider2D* other) {
    if (other && other->CompareTag("Player")) playerInside_ = false;
}
