#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Button;
class GameObject;
class Text;
}  // namespace host

struct LevelConfig;
struct PlayerData;

/// The main menu's own screen logic: the level progress, Play, two extra hearts for a
/// video, and, right after a level finished with coins, a one-time offer of twice those
/// coins for a video. Counters and popups belong to the UI hub.
class MainMenu : public host::Behaviour {
public:
    // Designer wiring.
    std::shared_ptr<PlayerData> playerData;
    std::shared_ptr<LevelConfig> levelConfig;  ///< its levels give the number of levels
    host::Ref<host::Text> txtLevel;            ///< "unlocked/count", e.g. "12/50"
    host::Ref<host::Button> btnSelectLevels;   ///< hidden while the doubling offer shows
    host::Ref<host::Button> btnPlayNow;
    host::Ref<host::Button> btnX2Reward;   ///< its child label reads "+ " and the coins
    host::Ref<host::GameObject> complete;  ///< the level-complete decoration

    // Run time.
    int coinReward = 0;  ///< what the doubling button pays, fixed at creation

    /// Runs Init.
    void Awake() override;
    /// Fills the progress label and sets up the doubling offer of the finished level
    /// (LevelCompletion::DoublingOffer).
    void Init();
    /// Starts the newest unlocked level (the last one again once all are finished).
    void PlayNextLevel();
    /// After a rewarded video, GameConstant::HeartReward hearts fly to the counter.
    void AdsHert();
    /// After a rewarded video, coinReward coins fly to the counter and the button goes away.
    void X2Reward();

    /// The level Play starts for that many unlocked levels out of levelCount.
    static int NextLevel(int levelUnlock, int levelCount);

private:
    int LevelCount() const;
};
