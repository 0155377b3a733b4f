/*
 * Fills the menu's progress label, picks the level Play starts and pays out two video rewards.
 * Init stores the doubling offer in coinReward, and X2Reward later pays that stored amount. Both
 * rewards act only in the callback of RewardedVideoGate and leave the payout to the UI hub.
 */
#include "menus/main_menu.h"

#include <algorithm>
#include <string>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "game_state/level_tables.h"
#include "game_state/player_data.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "level/level_completion.h"
#include "level_ui/ui_manager.h"
#include "services/loading.h"
#include "services/rewarded_video_gate.h"

namespace {

void Show(host::Component* component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

}  // namespace

void MainMenu::Awake() { Init(); }

int MainMenu::LevelCount() const {
    return levelConfig ? static_cast<int>(levelConfig->levels.size()) : 0;
}

void MainMenu::Init() {
    if (txtLevel && playerData)
        txtLevel->text =
            std::to_string(playerData->levelUnlock) + "/" + std::to_string(LevelCount());
    // Without an offer only the decoration is switched off; both buttons keep the state they
    // already have.
    if (const int offer = LevelCompletion::DoublingOffer(); offer > 0) {
        coinReward = offer;
        if (btnX2Reward)
            if (auto* label = btnX2Reward->gameObject()->GetComponentInChildren<host::Text>(true))
                label->text = "+ " + std::to_string(coinReward);
        Show(btnSelectLevels.get(), false);
        Show(btnX2Reward.get(), true);
        if (complete) complete->SetActive(true);
    } else if (complete) {
        complete->SetActive(false);
    }
}

int MainMenu::NextLevel(int levelUnlock, int levelCount) {
    // Without a level list there is no last level to stop at.
    if (levelCount < 1) return std::max(levelUnlock, 1);
    // Past the last level every level is finished: the last one is replayed. The clamp keeps
    // a shrunk level list or a blank record from starting a level that does not exist.
    const int level = levelUnlock > levelCount ? levelUnlock - 1 : levelUnlock;
    // With 50 levels, levelUnlock 12 gives 12, 51 gives 50 and 0 gives 1. If the list shrinks to
    // 40, 51 first becomes 50 and is then clamped to 40.
    return std::clamp(level, 1, levelCount);
}

void MainMenu::PlayNextLevel() {
    if (!playerData) return;
    GameConstant::idCurrentLevel = NextLevel(playerData->levelUnlock, LevelCount());
    Loading::GoToScene(GameConstant::GamePlay);
}

void MainMenu::AdsHert() {
    // Nothing of this menu is captured and the hub is looked up when the video ends, so the hearts
    // do not depend on the menu still existing.
    RewardedVideoGate::Run([](bool ok) {
        if (!ok) return;
        if (UIManager* hub = UIManager::Instance()) hub->PlayHeartEffect(GameConstant::HeartReward);
        AnalyticsTracking::TrackEvent(AnalyticsEvents::ShowRewardAds, AnalyticsParams::Position,
                                      RewardAdsPositions::AddHeartMainMenu);
    });
}

void MainMenu::X2Reward() {
    // The menu may be destroyed while the video runs, so the callback holds a Ref and tests it.
    host::Ref<MainMenu> self(this);
    RewardedVideoGate::Run([self](bool ok) {
        UIManager* hub = UIManager::Instance();
        // All three are tested before DoublingPaid, so the offer is not reported as paid when no
        // coins can be sent.
        if (!ok || !self || !hub) return;
        LevelCompletion::DoublingPaid();
        hub->PlayeCoinEffect(self->coinReward);
        Show(self->btnX2Reward.get(), false);
    });
}
