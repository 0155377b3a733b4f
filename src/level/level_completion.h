#pragma once

#include <optional>

struct PlayerData;
class IUIHub;

namespace Harlune::Common::SaveLoadSystem {
class DataSaver;
}

/// The road of a finished level, from the finish gate or the cage to the main menu's payout.
///
/// Completing happens once per level run. It unlocks the next level when this one was the
/// newest and banks the level's coins in the player record, and saves the record at once:
/// whenever the game ends after the finish, what the level earned is kept. The main menu
/// then shows what was earned (the coin burst and count, the doubling offer) without paying
/// it again. GameConstant::isFinishLevel and GameConstant::coinClaimLevelPlay are its view:
/// a finished level that the main menu has yet to show, and the coins of the level.
class LevelCompletion {
public:
    using DataSaver = Harlune::Common::SaveLoadSystem::DataSaver;

    /// What the finished level earned.
    struct Earned {
        int level = 0;          ///< the level finished
        int coins = 0;          ///< its coins, in the player record since the finish
        bool unlocked = false;  ///< it unlocked the next level
    };

    /// A level opens (the level manager's start): nothing is finished, the level has no coins.
    static void BeginLevel();
    /// The level's points total changed (coin pickups): these are the level's coins. Coins
    /// that still arrive after the finish (pulled in by the magnet) are banked and saved at
    /// once as well.
    static void LevelCoins(int points, PlayerData* player, DataSaver* saver);

    /// Completes the running level; the gate and the cage call it when they open. The first
    /// call of a level run marks the level finished, unlocks the next level when this one
    /// was the newest, adds the level's coins to the player record and saves it, then raises
    /// LevelComplete when raiseLevelComplete is set, stops the hero, hides the on-screen
    /// controls and logs "LevelCompleted". Every later call returns false and does nothing.
    /// Without a player record nothing is banked; without a saver nothing is saved.
    static bool Complete(PlayerData* player, DataSaver* saver, bool raiseLevelComplete);
    /// The end of the gate's or the cage's count-down: an interstitial, once a second level
    /// is unlocked.
    static void CountDownEnded(const PlayerData* player);
    /// The hand-over after the count-down: the hub's check (the lottery, or the rescue skin
    /// reward) keeps the level on screen when it returns true; otherwise back to "Main Menu".
    /// Without a hub nothing happens.
    static void HandOver(bool (IUIHub::*check)());

    /// The finished level, from its finish until the next level opens; nullptr otherwise.
    static const Earned* Finished();
    /// The finished level's coins while the main menu has not counted them up (they are in
    /// the record already: the menu only shows them); nothing when there is nothing to show.
    static std::optional<int> CoinsToShow();
    /// The main menu has counted the level's coins up: the view clears.
    static void Shown();
    /// The doubling offer: twice the finished level's coins until it has paid once; 0 when
    /// no level was finished with coins.
    static int DoublingOffer();
    /// The doubling offer was paid: it is not made again for this level.
    static void DoublingPaid();

    /// Back to the start of a run (tests).
    static void Reset();

private:
    static inline std::optional<Earned> finished_;
    static inline bool shown_ = false;
    static inline bool doublingPaid_ = false;
};
