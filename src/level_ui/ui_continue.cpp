/*
 * Reports the failed level when the popup opens, then offers two ways on. Replay loads the level
 * again, while Revive keeps the running scene and acts only in the callback that reports a
 * rewarded video.
 */
#include "level_ui/ui_continue.h"

#include <string>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "services/ads_controller.h"
#include "services/loading.h"
#include "services/rewarded_video_gate.h"

namespace {

// One below the running id: with idCurrentLevel at 5 the events carry "4".
std::string ShownLevel() { return std::to_string(GameConstant::idCurrentLevel - 1); }

}  // namespace

void UIContinue::OnEnable() {
    AnalyticsTracking::TrackEvent(AnalyticsEvents::LevelFail, AnalyticsParams::CurrentLevel,
                                  ShownLevel());
}

void UIContinue::Replay() {
    if (AdsController* ads = AdsController::Instance(); ads && GameConstant::Internet())
        ads->ShowInterstitial();
    if (!Loading::Instance()) {
        // Asynchronous: a load at once would destroy this popup's scene under the click.
        host::SceneManager::LoadSceneAsync(GameConstant::GamePlay);
        return;
    }
    if (LevelManager* manager = LevelManager::Instance())
        manager->GotoLevel(host::SceneManager::GetActiveScene()->name(), true);
}

void UIContinue::Revive() {
    // The popup may be gone by the time the callback runs, so the callback holds a Ref and tests
    // it before use.
    host::Ref<UIContinue> self(this);
    RewardedVideoGate::Run([self](bool rewarded) {
        if (!rewarded) return;
        GameManager* game = GameManager::Instance();
        if (game) game->UnPause();
        if (self) self->gameObject()->SetActive(false);
        // Without a game manager the popup still closes, but no revive or event follows.
        if (!game) return;
        if (LevelManager* level = LevelManager::Instance()) level->RevivePlayer();
        AnalyticsTracking::TrackEvent(AnalyticsEvents::LevelRevive, AnalyticsParams::CurrentLevel,
                                      ShownLevel());
    });
}
