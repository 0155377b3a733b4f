#include "level_ui/ui_pause.h"

#include <string>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/platformer/level_event.h"
#include "level/level_manager.h"
#include "services/ads_controller.h"
#include "services/loading.h"
#include "services/rewarded_video_gate.h"

namespace {

/// Through the level manager when there is a loading screen (nothing without a manager),
/// directly without one. Direct loads are asynchronous: loading at once would destroy the
/// popup's own scene under the click.
void GoTo(const std::string& sceneName, const std::string& directScene) {
    if (!Loading::Instance()) {
        host::SceneManager::LoadSceneAsync(directScene);
        return;
    }
    if (LevelManager* manager = LevelManager::Instance()) manager->GotoLevel(sceneName, true);
}

std::string ActiveSceneName() {
    host::Scene* scene = host::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string(GameConstant::GamePlay);
}

}  // namespace

void UIPause::BackToMainMenu() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowInterstitial();
    host::LevelEventBus::Trigger(host::LevelEventType::UnPause);
    Loading::GoToScene(GameConstant::MainMenu);
}

void UIPause::Replay() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowInterstitial();
    host::LevelEventBus::Trigger(host::LevelEventType::UnPause);
    GoTo(ActiveSceneName(), GameConstant::GamePlay);
}

void UIPause::SkipLevel() {
    host::Ref<UIPause> self(this);
    RewardedVideoGate::Run([self](bool rewarded) {
        if (rewarded && self) self->OnSkipRewarded();
    });
}

void UIPause::OnSkipRewarded() {
    const int unlocked = playerData ? playerData->levelUnlock : 0;
    const int current = GameConstant::idCurrentLevel;
    const int count = levelConfig ? static_cast<int>(levelConfig->levels.size()) : 0;
    if (current >= unlocked && unlocked < count) {
        GameConstant::idCurrentLevel = current + 1;
        GoTo(ActiveSceneName(), GameConstant::GamePlay);
        if (playerData && playerData->levelUnlock <= count) {
            playerData->levelUnlock = GameConstant::idCurrentLevel;
            if (dataSaver) dataSaver->Save<PlayerData>(playerData.get(), [](bool) {});
        }
    } else if (unlocked >= count && unlocked == current) {
        GoTo(GameConstant::MainMenu, GameConstant::MainMenu);
    } else if (unlocked <= count && current < unlocked) {
        GameConstant::idCurrentLevel = unlocked;
        GoTo(GameConstant::GamePlay, GameConstant::GamePlay);
    }
    AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                  RewardAdsPositions::SkipLevel);
}
