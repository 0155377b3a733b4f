#include "level_ui/ui_manager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "game_state/game_constant.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/engine/tween.h"
#include "host/input/input_manager.h"
#include "host/platform/player_prefs.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/widget_tweens.h"
#include "level/game_manager.h"
#include "level/level_completion.h"
#include "services/ads_controller.h"
#include "services/loading.h"

namespace {

void Show(const host::Ref<host::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

constexpr const char* kRateKey = "Rate";

}  // namespace

UIManager* UIManager::Instance() { return instance_.get(); }

void UIManager::Awake() {
    instance_ = host::Ref<UIManager>(this);
    UIHub::Set(this);
}

void UIManager::OnDestroy() {
    if (UIHub::Instance() == this) UIHub::Set(nullptr);
    if (instance_.get() == this) instance_.reset();
    // The scene's event system goes with the scene: the next scene navigates by keys again.
    host::InputManager::Main().uiNavigation = true;
}

bool UIManager::InScene(const char* sceneName) const {
    const host::Scene* scene = gameObject()->scene();
    return scene && scene->name() == sceneName;
}

void UIManager::Start() {
    if (InScene(GameConstant::MainMenu)) unshownCoins_ = LevelCompletion::CoinsToShow().value_or(0);
    showPlayerData();
    CheckDailyReward();
    if (InScene(GameConstant::MainMenu)) ShowFinishedLevel();
    if (InScene(GameConstant::GamePlay)) {
        SetRewardData();
        Show(objKey, false);
        if (realTimeSelectSkin && realTimeSelectSkin->model)
            SetIconPlayer(*realTimeSelectSkin->model);
    }
    ShowRatingOnce();
}

void UIManager::CheckDailyReward() {
    if (!InScene(GameConstant::MainMenu)) return;
    host::Log::Debug(GameConstant::GetDayRewards() == -1 ? "Đã nhận Daily Reward"
                                                         : "Hiển thị Daily Reward");
}

void UIManager::ShowRatingOnce() {
    if (!InScene(GameConstant::MainMenu) || !playerData) return;
    if (host::PlayerPrefs::HasKey(kRateKey) || playerData->levelUnlock % 4 != 0) return;
    Show(UiRating, true);
    host::PlayerPrefs::SetString(kRateKey, "ok");
}

// ---- Counters and rewards ----

void UIManager::showPlayerData() {
    if (!playerData) return;
    if (txtHealth) txtHealth->text = std::to_string(ShownHearts());
    if (txtCoin && InScene(GameConstant::MainMenu)) txtCoin->text = std::to_string(ShownCoins());
    if (txtLevel) {
        const int level = GameConstant::idCurrentLevel > 0 ? GameConstant::idCurrentLevel
                                                           : playerData->levelUnlock;
        txtLevel->text = "Level " + std::to_string(level);
    }
}

void UIManager::UpdateHeat() {
    // A count in progress writes the label itself and ends on the record.
    if (playerData && txtHealth && heartCounts_ == 0)
        txtHealth->text = std::to_string(ShownHearts());
}

void UIManager::PlayeCoinEffect(int coin) {
    if (coin <= 0) {
        SaveCoin();
        return;
    }
    // Banked before the coins fly, so a run that ends mid-flight keeps the payout; the
    // effect only counts the label up to it.
    BankCoins(coin);
    ShowCoins(coin);
}

void UIManager::BankCoins(int coin) {
    if (coin <= 0 || !playerData) return;
    coinNumber = coin;
    SaveCoin();
    unshownCoins_ += coin;
}

void UIManager::ShowCoins(int coin) {
    // Never more than the record holds beyond the label: a label shows no coins twice.
    const int shown = std::min(coin, unshownCoins_);
    if (shown <= 0) return;
    StartSequence(CoinEffectSequence(shown, false));
}

void UIManager::CountUpCoins(int coin) {
    const int shown = std::min(coin, unshownCoins_);
    if (shown > 0) RevealCoins(shown, false);
}

void UIManager::ShowFinishedLevel() {
    const std::optional<int> coins = LevelCompletion::CoinsToShow();
    if (!coins) return;
    if (*coins <= 0) {
        LevelCompletion::Shown();
        return;
    }
    StartSequence(CoinEffectSequence(*coins, true));
}

host::Sequence UIManager::CoinEffectSequence(int coin, bool levelCoins) {
    co_await host::Wait(kCoinEffectDelaySeconds);
    if (!coinEffect || !playCoinEffect) {
        // Coins already banked are still counted up, with or without the burst.
        RevealCoins(coin, levelCoins);
        co_return;
    }
    coinEffect->gameObject()->SetActive(true);
    host::Ref<UIManager> self(this);
    playCoinEffect(*coinEffect, coin, [self, levelCoins](int coins) {
        if (self) self->RevealCoins(coins, levelCoins);
    });
}

int UIManager::ShownCoins() const { return (playerData ? playerData->coin : 0) - unshownCoins_; }

int UIManager::ShownHearts() const { return (playerData ? playerData->live : 0) - unshownHearts_; }

void UIManager::RevealCoins(int coins, bool levelCoins) {
    unshownCoins_ -= coins;
    Count(txtCoin.get(), coinCounts_, coins, &UIManager::ShownCoins, [levelCoins] {
        if (levelCoins) LevelCompletion::Shown();
    });
}

void UIManager::RevealHearts(int hearts) {
    unshownHearts_ -= hearts;
    Count(txtHealth.get(), heartCounts_, hearts, &UIManager::ShownHearts);
}

void UIManager::Count(host::Text* label, int& counts, int amount, int (UIManager::*shown)() const,
                      std::function<void()> done) {
    host::Ref<UIManager> self(this);
    host::Ref<host::Text> labelRef(label);
    ++counts;
    auto finish = [self, labelRef, &counts, shown, done = std::move(done)] {
        if (!self) return;
        // The last count on the label leaves it on the record, also when the record moved
        // meanwhile (a life lost while hearts counted up).
        if (--counts == 0 && labelRef)
            labelRef->text = host::WithThousandsSeparators(((*self).*shown)());
        if (done) done();
    };
    const int to = (this->*shown)();
    if (label) {
        host::CounterTween(label, to - amount, to, kCountSeconds).OnComplete(std::move(finish));
    } else {
        // No label to count on: whoever waits on the count still hears of it a second later.
        host::Tween::Float(host::Ref<host::Object>(this), 0, 1, kCountSeconds, [](float) {
        }).OnComplete(std::move(finish));
    }
}

void UIManager::CoinUpdate(int numbercoin) {
    coinNumber = numbercoin;
    if (numbercoin == 0 || !playerData) return;
    // Banked at once, a payout or a price: a run that ends while the label counts keeps it.
    SaveCoin();
    Count(txtCoin.get(), coinCounts_, numbercoin, &UIManager::ShownCoins);
}

void UIManager::SaveCoin() {
    if (!playerData) return;
    // Added once: a later save (a payout of nothing) must not add the last amount again.
    playerData->coin += std::exchange(coinNumber, 0);
    if (dataSaver) dataSaver->Save<PlayerData>(playerData.get(), [](bool) {});
}

void UIManager::PlayHeartEffect(int reward) {
    // Banked before the heart flies, so a run that ends mid-flight keeps it; the flight
    // only counts the label up to it.
    BankHearts(reward);
    ShowHearts(reward);
}

void UIManager::BankHearts(int reward) {
    if (reward <= 0 || !playerData) return;
    heartNumber = reward;
    SaveHeart();
    unshownHearts_ += reward;
}

void UIManager::CountUpHearts(int reward) {
    const int shown = std::min(reward, unshownHearts_);
    if (shown > 0) RevealHearts(shown);
}

void UIManager::ShowHearts(int reward) {
    const int shown = std::min(reward, unshownHearts_);
    if (shown <= 0) return;
    host::Ref<UIManager> self(this);
    auto arrived = [self, shown](bool) {
        if (self) self->RevealHearts(shown);
    };
    if (!heartFlyEffect || !playHeartEffect) {
        arrived(true);
        return;
    }
    heartFlyEffect->gameObject()->SetActive(true);
    playHeartEffect(*heartFlyEffect, shown, std::move(arrived));
}

void UIManager::HeartUpdate(int reward) {
    heartNumber = reward;
    if (!playerData) return;
    // Banked at once: a run that ends while the label counts keeps the hearts.
    SaveHeart();
    Count(txtHealth.get(), heartCounts_, reward, &UIManager::ShownHearts);
}

void UIManager::SaveHeart() {
    if (!playerData) return;
    playerData->live += std::exchange(heartNumber, 0);
    if (!dataSaver) return;
    dataSaver->Save<PlayerData>(playerData.get(), [](bool) {
        if (GameManager* manager = GameManager::Instance()) manager->RefeshLive();
    });
}

// ---- After a level ----

void UIManager::SetRewardData() {
    if (!InScene(GameConstant::GamePlay) || !costumes || !realTimeNewSkin ||
        !realTimeNewSkin->model)
        return;
    EquipmentModelRealTime& reward = *realTimeNewSkin->model;
    for (const auto& skin : costumes->skins) {
        if (!skin || !skin->isRescue || skin->levelUnlock != GameConstant::idCurrentLevel ||
            skin->isUnlock)
            continue;
        // Price and icons stay as they are: only what the reward popup and the claim need.
        reward.id = skin->id;
        reward.isUnlock = skin->isUnlock;
        reward.isUse = skin->isUse;
        reward.isPremium = skin->isPremium;
        reward.isRescue = skin->isRescue;
        reward.levelUnlock = skin->levelUnlock;
        reward.Get = skin->Get;
        reward.isCoin = skin->isCoin;
        reward.assetName = skin->assetName;
        reward.SetAsset(skin->asset());
        GameConstant::isSkinUnlock = true;
    }
}

bool UIManager::CheckReward() {
    if (!realTimeNewSkin || !realTimeNewSkin->model) return false;
    const EquipmentModelRealTime& m = *realTimeNewSkin->model;
    if (!m.isRescue || m.levelUnlock != GameConstant::idCurrentLevel || m.Get) return false;
    if (Loading* loading = Loading::Instance()) {
        host::Ref<host::GameObject> popup = objSkinReward;
        loading->LoadingFake([popup](bool) { Show(popup, true); });
    } else {
        Show(objSkinReward, true);
    }
    return true;
}

bool UIManager::CheckLotery() {
    if (!loteryConfig) return false;
    for (const auto& entry : loteryConfig->levelShow) {
        if (!entry || entry->level != GameConstant::idCurrentLevel) continue;
        if (Loading* loading = Loading::Instance()) {
            host::Ref<host::GameObject> popup = objLotery;
            loading->LoadingFake([popup](bool) { Show(popup, true); });
        } else {
            // Without a loading screen (never in a full run) the lottery opens uncovered.
            Show(objLotery, true);
        }
        return true;
    }
    return false;
}

void UIManager::SetIconPlayer(const EquipmentModelRealTime& equipment) {
    SetIconPlayer(equipment.iconHeadCharacter());
}

void UIManager::SetIconPlayer(std::shared_ptr<host::Sprite> icon) {
    if (!iconPlayer) return;
    // An image without a sprite draws a plain square: without a head icon, show none.
    iconPlayer->SetEnabled(icon != nullptr);
    host::Log::Debug("head icon " + (icon ? icon->name : std::string("none")));
    iconPlayer->sprite = std::move(icon);
}

void UIManager::KeyCollecting() { Show(objKey, true); }

void UIManager::KeyUsed() { Show(objKey, false); }

// ---- Popups ----

void UIManager::Popupskin(bool isActive) {
    Show(popupSkin, isActive);
    if (AdsController* ads = AdsController::Instance()) {
        if (isActive)
            ads->HideBanner();
        else
            ads->DisplayBanner();
    }
}

void UIManager::PopupSelectLevel(bool isActive) {
    Show(popupSelectLevel, isActive);
    if (topbarCanvas) topbarCanvas->overrideSorting = !isActive;
}

void UIManager::PopupSetting(bool isActive) {
    Show(popupSetting, isActive);
    if (topbarCanvas) topbarCanvas->overrideSorting = !isActive;
}

void UIManager::PopupSpinWhell(bool isActive) { Show(popupSpinWhell, isActive); }
void UIManager::PopupGift(bool isActive) { Show(popupGift, isActive); }
void UIManager::PopupReward(bool isActive) { Show(objSkinReward, isActive); }
void UIManager::UIRating(bool isActive) { Show(UiRating, isActive); }

void UIManager::PopupPause(bool isActive) {
    Show(objPause, isActive);
    if (AdsController* ads = AdsController::Instance(); ads && GameConstant::Internet()) {
        if (isActive)
            ads->DisplayBanner();
        else
            ads->HideBanner();
    }
    if (GameManager* manager = GameManager::Instance()) {
        if (isActive)
            manager->Pause();
        else
            manager->UnPause();
    }
    host::InputManager::Main().uiNavigation = isActive;
}

void UIManager::PauseKey() {
    if (!objPause) return;
    if (objPause->activeSelf()) {
        PopupPause(false);
        return;
    }
    // Only when a finger could press the button: not after the finish, not under a popup.
    host::Button* button = btnPause.get();
    if (button && button->gameObject()->activeInHierarchy() && button->IsInteractable() &&
        host::EventSystem::Main().Reachable(button))
        PopupPause(true);
}

void UIManager::Update() {
    if (host::InputManager::Main().WasPressed(host::InputAction::Pause)) PauseKey();
}

void UIManager::PopupContinue(bool isActive) {
    Show(objContinue, isActive);
    if (AdsController* ads = AdsController::Instance()) {
        if (isActive) {
            ads->DisplayBanner();
            return;
        }
        ads->HideBanner();
    }
    if (!isActive && btnPause) btnPause->gameObject()->SetActive(true);
}

// ---- Level events ----

void UIManager::OnLevelEvent(const host::LevelEvent& event) {
    switch (event.EventType) {
        case host::LevelEventType::LevelComplete:
            if (btnPause) btnPause->gameObject()->SetActive(false);
            break;
        case host::LevelEventType::GameOver:
            StartSequence(ShowContinueSequence());
            break;
        case host::LevelEventType::AdsUnavailble:
            if (UIAdsUnavailable && !UIAdsUnavailable->activeSelf())
                UIAdsUnavailable->SetActive(true);
            break;
        default:
            break;
    }
}

host::Sequence UIManager::ShowContinueSequence() {
    co_await host::Wait(kContinueDelaySeconds);
    PopupContinue(true);
}
