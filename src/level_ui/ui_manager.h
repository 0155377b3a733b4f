#pragma once

#include <functional>
#include <memory>

#include "common/save_load/data_saver.h"
#include "game_state/equipment.h"
#include "game_state/player_data.h"
#include "game_state/reward_tables.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"
#include "host/platformer/level_event.h"
#include "level/ui_hub.h"

namespace host {
class Button;
class Canvas;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace host

/// The screen hub of one playing scene ("Main Menu" or "Game Play"): shows hearts, coins
/// and level, opens and closes the popups, plays the coin and heart effects and saves what
/// they pay, decides after a level whether a rescue-skin reward or a lottery follows, and
/// answers the level events LevelComplete, GameOver and AdsUnavailble. One per scene,
/// reached as UIManager::Instance() (and as the level's IUIHub while it exists).
class UIManager : public host::LevelEventListener, public IUIHub {
public:
    /// The hub of the open scene, or nullptr.
    static UIManager* Instance();

    // Designer wiring.
    std::shared_ptr<PlayerData> playerData;
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    std::shared_ptr<RealTimeCostumeData> costumes;
    std::shared_ptr<LoteryConfig> loteryConfig;
    /// The skin this level can reward (filled by SetRewardData).
    std::shared_ptr<RealTimeEquipment> realTimeNewSkin;
    std::shared_ptr<RealTimeEquipment> realTimeSelectSkin;
    /// The congratulation popup's component.
    host::Ref<host::Behaviour> congratulation;
    host::Ref<host::GameObject> UIAdsUnavailable;
    host::Ref<host::GameObject> UiRating;
    host::Ref<host::Text> txtCoin;
    host::Ref<host::Text> txtHealth;
    host::Ref<host::Text> txtLevel;
    /// Drawn above the popups except while level selection or settings is open.
    host::Ref<host::Canvas> topbarCanvas;
    host::Ref<host::GameObject> popupSkin;
    host::Ref<host::GameObject> popupSelectLevel;
    host::Ref<host::GameObject> popupSpinWhell;
    host::Ref<host::GameObject> popupSetting;
    host::Ref<host::GameObject> popupGift;
    host::Ref<host::GameObject> objPause;
    host::Ref<host::GameObject> objContinue;
    host::Ref<host::GameObject> objSkinReward;
    host::Ref<host::GameObject> objLotery;
    host::Ref<host::GameObject> objKey;
    /// The main menu's daily-reward popup; the hub never touches it.
    host::Ref<host::GameObject> DailyReward;
    /// The coin fly-and-count effect, and how to play it: the effect lives in a layer above
    /// this one, so the scene hands over the call (effect, coins, announce) →
    /// effect.PlayEffect(coins, announce). The coins are banked before the call; announce
    /// only counts the label up to them.
    host::Ref<host::Behaviour> coinEffect;
    std::function<void(host::Behaviour& effect, int coin, std::function<void(int)> announce)>
        playCoinEffect;
    /// The heart fly effect and its play call; the call must run flydone(true) once, on
    /// arrival. The hearts are banked before the call; flydone only counts the label up.
    host::Ref<host::Behaviour> heartFlyEffect;
    std::function<void(host::Behaviour& effect, int reward, std::function<void(bool)> flydone)>
        playHeartEffect;
    host::Ref<host::Image> iconPlayer;
    host::Ref<host::Button> btnPause;

    // Run time.
    int coinNumber = 0;   ///< the amount passed to CoinUpdate that SaveCoin has yet to bank
    int heartNumber = 0;  ///< the amount passed to HeartUpdate that SaveHeart has yet to bank

    host::Behaviour* Congratulation() const { return congratulation.get(); }
    void SetCongratulation(host::Behaviour* value) { congratulation = value; }

    // Counters and rewards.
    /// Hearts; coins in the main menu only; "Level " and the current (else unlocked) level.
    void showPlayerData();
    /// Refreshes the heart counter from the saved hearts (after the game manager saved them).
    void UpdateHeat() override;
    /// coin ≤ 0: SaveCoin() at once (nothing is paid); otherwise BankCoins(coin) and
    /// ShowCoins(coin).
    void PlayeCoinEffect(int coin);
    /// Adds coin (> 0) to the player record and saves it; the label does not show it until
    /// ShowCoins. For a prize that is the player's before it is shown (a wheel's).
    void BankCoins(int coin);
    /// After 1 s (scaled) plays the coin effect for coins banked and not shown yet (at most
    /// those), and counts the label up to them.
    void ShowCoins(int coin);
    /// Counts the coin label up to coins banked and not shown yet (at most those), at once.
    void CountUpCoins(int coin);
    /// Banks numbercoin at once (a negative price too) and counts the coin label by it over
    /// 1 s; 0 does nothing more.
    void CoinUpdate(int numbercoin);
    /// Adds coinNumber to the player record once and saves the record.
    void SaveCoin();
    /// BankHearts(reward) and ShowHearts(reward).
    void PlayHeartEffect(int reward);
    /// Adds reward (> 0) to the saved hearts like SaveHeart; the label does not show them
    /// until ShowHearts.
    void BankHearts(int reward);
    /// Plays the heart effect for hearts banked and not shown yet (at most those); on
    /// arrival the heart label counts up to them.
    void ShowHearts(int reward);
    /// Counts the heart label up to hearts banked and not shown yet (at most those), at once.
    void CountUpHearts(int reward);
    /// Banks reward at once and counts the heart label by it over 1 s (even 0, which only
    /// saves).
    void HeartUpdate(int reward) override;
    /// Adds heartNumber to the saved hearts once, saves, and lets the game manager's lives
    /// follow.
    void SaveHeart();
    /// A coin or heart label is still counting up to a payout (already banked).
    bool IsCounting() const { return coinCounts_ != 0 || heartCounts_ != 0; }

    // After a level.
    /// "Game Play" only: the rescue skin of this level, not yet unlocked, becomes the reward.
    void SetRewardData();
    /// At a rescue level's end: true (and the reward popup opens behind a fake load) when
    /// the level's rescue skin is still to be taken.
    bool CheckReward() override;
    /// At a level's end: true (and the lottery opens behind a fake load) on a lottery level.
    bool CheckLotery() override;
    /// Shows the skin's head icon in the level's top bar.
    void SetIconPlayer(const EquipmentModelRealTime& equipment);
    void SetIconPlayer(std::shared_ptr<host::Sprite> icon) override;
    /// Shows the collected key.
    void KeyCollecting() override;
    /// Hides the key again once it has opened the cage.
    void KeyUsed() override;

    // Popups (scene buttons).
    void Popupskin(bool isActive);
    void PopupSelectLevel(bool isActive);
    void PopupSetting(bool isActive);
    void PopupSpinWhell(bool isActive);
    void PopupGift(bool isActive);
    void PopupReward(bool isActive);
    void UIRating(bool isActive);
    /// Opens or closes the pause popup; the game is paused while it is open.
    void PopupPause(bool isActive);
    /// Opens or closes the continue popup; closing brings the pause button back.
    void PopupContinue(bool isActive);

    /// The pause key (Escape, a gamepad's Start, a replay's pause) does what the pause
    /// popup's buttons do: opens it while the pause button could be pressed, closes it again.
    void PauseKey();

    void OnLevelEvent(const host::LevelEvent& event) override;

    void Awake() override;
    void Start() override;
    /// Reads the pause key.
    void Update() override;
    void OnDestroy() override;

    static constexpr float kCountSeconds = 1.0f;
    static constexpr float kCoinEffectDelaySeconds = 1.0f;
    static constexpr float kContinueDelaySeconds = 2.0f;

private:
    bool InScene(const char* sceneName) const;
    void CheckDailyReward();
    void ShowRatingOnce();
    /// "Main Menu": the finished level's coins, banked at its finish, counted up on screen.
    void ShowFinishedLevel();
    /// Shows coins already banked: the burst, then the label counting up to them.
    host::Sequence CoinEffectSequence(int coin, bool levelCoins);
    /// Counts coins already in the record up on the label; the finished level's coins then
    /// count as shown.
    void RevealCoins(int coins, bool levelCoins);
    /// Counts hearts already in the record up on the label.
    void RevealHearts(int hearts);
    /// What the coin and heart labels show once every count in progress has ended.
    int ShownCoins() const;
    int ShownHearts() const;
    host::Sequence ShowContinueSequence();
    /// Counts label up by amount over kCountSeconds to shown (what it shows once every count
    /// has ended), then done (also without a label). counts tells how many run on the label;
    /// the last to end writes shown, whatever changed meanwhile.
    void Count(host::Text* label, int& counts, int amount, int (UIManager::*shown)() const,
               std::function<void()> done = {});

    static inline host::Ref<UIManager> instance_;
    // Every payout is in the record as soon as it is paid; the labels follow it. Amounts in
    // the record that a label does not show yet (coins or hearts still flying to it):
    int unshownCoins_ = 0;
    int unshownHearts_ = 0;
    // Counts running on each label.
    int coinCounts_ = 0;
    int heartCounts_ = 0;
};
