/*
 * Checks a game manager's hearts, coin points and pausing against a player record and the JSON
 * saved from it. Each test gets its manager from Make, which puts the hearts into the shared
 * record first and steps one frame after, so the manager starts from those values. Run state and
 * level completion are static, so SetUp clears both before each test.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game_state/game_constant.h"
#include "game_state/player_data.h"
#include "host/engine/time.h"
#include "host/platformer/level_event.h"
#include "level/game_manager.h"
#include "level/level_completion.h"
#include "support/game_manager_setup.h"
#include "support/saved_data_fixture.h"

namespace {

class GameManagerTest : public SavedDataTest {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        GameConstant::ResetRunState();
        LevelCompletion::Reset();
    }
    // levelUnlock is pinned to 4 because the expected JSON spells it out.
    GameManager* Make(int hearts) {
        player->levelUnlock = 4;
        player->live = hearts;
        GameManager* manager = test::MakeGameManager(player);
        manager->livesSaved.Add([this] { ++refreshes; });
        Frames(1);
        return manager;
    }

    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
    int refreshes = 0;
};

}  // namespace

TEST_F(GameManagerTest, LivesAreTheSavedHeartsAndEveryChangeIsSaved) {
    struct Case {
        int hearts;
        int afterLoss;
    };
    for (const Case c : {Case{2, 1}, Case{1, 0}, Case{0, 0}}) {
        Restart();
        // One fixture object serves all three cases, so without this the second case would end at
        // 2 refreshes, not 1.
        refreshes = 0;
        GameManager* manager = Make(c.hearts);
        EXPECT_EQ(manager->CurrentLives, c.hearts);
        manager->LoseLife();
        EXPECT_EQ(manager->CurrentLives, c.afterLoss);
        EXPECT_EQ(Stored("PlayerData"),
                  R"({"levelUnlock":4,"live":)" + std::to_string(c.afterLoss) + R"(,"coin":0})");
        EXPECT_EQ(refreshes, 1);  // even at 0 the hearts are saved again and shown
    }
}

TEST_F(GameManagerTest, AddedLivesGrowTheMaximumAndAreSaved) {
    GameManager* manager = Make(1);
    manager->AddLives(GameConstant::HeartReward, true);
    EXPECT_EQ(manager->CurrentLives, 3);
    EXPECT_EQ(manager->MaximumLives, 5);
    EXPECT_EQ(player->live, 3);
    manager->GainLives(10);  // capped, and not saved by itself
    EXPECT_EQ(manager->CurrentLives, 5);
    EXPECT_EQ(player->live, 3);
    // The record is changed without telling the manager, so only re-reading it can turn 5 into 4.
    player->live = 4;
    manager->RefeshLive();
    EXPECT_EQ(manager->CurrentLives, 4);
}

TEST_F(GameManagerTest, CoinPointsAreMirroredIntoTheLevelsCoinCounter) {
    GameManager* manager = Make(3);
    manager->AddPoints(5);
    manager->AddPoints(10);
    EXPECT_EQ(GameConstant::coinClaimLevelPlay, 15);
    manager->SetPoints(0);  // a respawn clears the total but not the counter
    EXPECT_EQ(manager->Points, 0);
    EXPECT_EQ(GameConstant::coinClaimLevelPlay, 15);
}

TEST_F(GameManagerTest, PauseStopsGameTimeAndTheUnPauseEventResumesIt) {
    GameManager* manager = Make(3);
    manager->Pause();
    EXPECT_FLOAT_EQ(host::Time::timeScale, 0);
    const double before = host::Time::time;
    // A second of frames runs at time scale 0, so game time must not move at all.
    Seconds(1);
    EXPECT_DOUBLE_EQ(host::Time::time, before);
    host::LevelEventBus::Trigger(host::LevelEventType::UnPause);
    EXPECT_FALSE(manager->Paused);
    EXPECT_FLOAT_EQ(host::Time::timeScale, 1);
}
