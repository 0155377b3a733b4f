/*
 * Banks a finished level's coins once and keeps the result for the main menu. LevelCoins follows
 * the running total until Complete stores an Earned in finished_; from then on a second Complete
 * is turned away and later pickups go straight to the record. CoinsToShow, Shown and the doubling
 * calls work on that stored result and leave the player record alone. The state is static, so it
 * outlives a scene change and BeginLevel has to clear it for the next run.
 */
#include "level/level_completion.h"

#include <string>

#include "common/save_load/data_saver.h"
#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/platformer/gui_manager.h"
#include "host/platformer/level_event.h"
#include "level/level_manager.h"
#include "level/ui_hub.h"
#include "services/ads_controller.h"
#include "services/loading.h"

namespace {

// A save the store refuses is reported by the saver and does not stop the road: the level
// still ends and hands over.
void SavePlayer(PlayerData& player, LevelCompletion::DataSaver& saver) {
    saver.Save<PlayerData>(&player, [](bool) {});
}

void HideOnScreenControls() {
    auto* gui = host::GUIManager::Instance();
    if (!gui) return;
    if (gui->Arrows) gui->Arrows->SetActive(false);
    if (gui->Buttons) gui->Buttons->SetActive(false);
}

}  // namespace

void LevelCompletion::BeginLevel() {
    finished_.reset();
    shown_ = doublingPaid_ = false;
    GameConstant::isFinishLevel = false;
    GameConstant::coinClaimLevelPlay = 0;
}

void LevelCompletion::LevelCoins(int points, PlayerData* player, DataSaver* saver) {
    if (!finished_) {
        GameConstant::coinClaimLevelPlay = points;
        return;
    }
    // Points are a running total, so only the excess over what is banked is paid: with 12 banked,
    // a total of 15 adds 3. An equal or smaller total adds nothing.
    if (points <= finished_->coins || !player) return;
    player->coin += points - finished_->coins;
    finished_->coins = points;
    if (!shown_) GameConstant::coinClaimLevelPlay = points;
    if (saver) SavePlayer(*player, *saver);
}

bool LevelCompletion::Complete(PlayerData* player, DataSaver* saver, bool raiseLevelComplete) {
    if (finished_) return false;
    Earned earned;
    earned.level = GameConstant::idCurrentLevel;
    earned.coins = GameConstant::coinClaimLevelPlay;
    if (player) {
        // With levelUnlock at 5, finishing level 5 raises it to 6, while replaying level 3 leaves
        // it at 5.
        earned.unlocked = earned.level >= player->levelUnlock;
        if (earned.unlocked) player->levelUnlock += 1;
        player->coin += earned.coins;
        if (saver) SavePlayer(*player, *saver);
    } else {
        earned.coins = 0;  // no record to bank them in
    }
    // Stored before the event below, so a listener that calls Complete again gets false and one
    // that calls Finished sees the result.
    finished_ = earned;
    GameConstant::isFinishLevel = true;
    GameConstant::coinClaimLevelPlay = earned.coins;

    // Raised once the record is on disk: whoever hears of the finish can count on it.
    if (raiseLevelComplete) host::LevelEventBus::Trigger(host::LevelEventType::LevelComplete);
    LevelManager::StopHorizontalMovement();
    HideOnScreenControls();
    // The level is logged counting from 0, like the index sent with LevelStart when the map is
    // built.
    AnalyticsTracking::TrackEvent(AnalyticsEvents::LevelCompleted, AnalyticsParams::CurrentLevel,
                                  std::to_string(earned.level - 1));
    return true;
}

void LevelCompletion::CountDownEnded(const PlayerData* player) {
    if (player && player->levelUnlock >= 2 && AdsController::Instance())
        AdsController::Instance()->ShowInterstitial();
}

void LevelCompletion::HandOver(bool (IUIHub::*check)()) {
    IUIHub* hub = UIHub::Instance();
    if (!hub) return;
    if ((hub->*check)()) return;
    Loading::GoToScene(GameConstant::MainMenu);
}

const LevelCompletion::Earned* LevelCompletion::Finished() {
    return finished_ ? &*finished_ : nullptr;
}

std::optional<int> LevelCompletion::CoinsToShow() {
    if (!finished_ || shown_) return std::nullopt;
    return finished_->coins;
}

void LevelCompletion::Shown() {
    shown_ = true;
    GameConstant::isFinishLevel = false;
    GameConstant::coinClaimLevelPlay = 0;
}

int LevelCompletion::DoublingOffer() {
    if (!finished_ || doublingPaid_ || finished_->coins < 1) return 0;
    return 2 * finished_->coins;
}

void LevelCompletion::DoublingPaid() { doublingPaid_ = true; }

void LevelCompletion::Reset() { BeginLevel(); }
