/*
 * Runs a level manager over small generated maps and checks a level's course: building the map,
 * spawning the hero, dying, respawning or ending the game, and leaving for the next scene.
 * MakeLevel sets the current level number and activates a configured manager; a frame is then
 * stepped before the player is used. A separate game manager, created first where a test needs
 * one, holds hearts and points and outlives the level. Level events, analytics and the saved JSON
 * are the main evidence, so tests that repeat cases clear the recordings in between.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/prefab.h"
#include "host/platformer/camera_controller.h"
#include "host/platformer/character.h"
#include "host/platformer/checkpoint.h"
#include "host/platformer/gui_manager.h"
#include "host/platformer/health.h"
#include "host/platformer/level_bounds.h"
#include "host/platformer/points_event.h"
#include "host/render/camera.h"
#include "host/ui/text.h"
#include "level/level_completion.h"
#include "level/level_fixture.h"
#include "level/level_manager.h"

using leveltest::LevelTest;

namespace {

// Position and size: x runs from -5 to 95 and y from -10 to 30, so the bottom edge the hero can
// fall past is at -10.
constexpr host::Rect kBounds{-5, -10, 100, 40};

/// Map n: its bounds, the start at (n, 1) and a later checkpoint at (20, 1).
std::shared_ptr<host::Prefab> MapTemplate(int n) {
    // The number is captured by value because the builder runs later, whenever the prefab is
    // instantiated. Starting at x = n lets a test tell from the hero's position which map was
    // built.
    return std::make_shared<host::Prefab>("Map" + std::to_string(n), [n](host::GameObject& root) {
        root.AddComponent<host::LevelBounds>()->bounds = kBounds;
        host::GameObject* start = host::CreateGameObject("PlayerStart", &root);
        start->transform.localPosition = {static_cast<float>(n), 1, 0};
        start->AddComponent<host::Checkpoint>();
        host::GameObject* later = host::CreateGameObject("Checkpoint", &root);
        later->transform.localPosition = {20, 1, 0};
        // The order ranks this checkpoint after the start, whose order is left at its default.
        later->AddComponent<host::Checkpoint>()->CheckpointOrder = 1;
    });
}

class LevelManagerTest : public LevelTest {
protected:
    /// The level scene: a level manager over `maps` map templates opening level `level`.
    LevelManager* MakeLevel(int level, int maps = 7) {
        GameConstant::idCurrentLevel = level;
        host::GameObject* go = host::CreateGameObject("LevelManager");
        // The manager builds its map as soon as it is activated, before any frame is stepped. It
        // is kept inactive until the maps and the player prefab are in place; otherwise it would
        // open a level with nothing configured.
        go->SetActive(false);
        auto* manager = go->AddComponent<LevelManager>();
        manager->mapData = std::make_shared<MapData>();
        for (int i = 1; i <= maps; ++i) manager->mapData->maps.push_back(Map{MapTemplate(i)});
        manager->PlayerPrefab = host::Prefab("Hero", [](host::GameObject& root) {
            root.tag = "Player";
            root.AddComponent<host::Character>()->CharacterType =
                host::Character::CharacterTypes::Player;
            root.AddComponent<host::Health>();
        });
        go->SetActive(true);
        return manager;
    }
    host::Vector3 PlayerAt(LevelManager* manager) {
        return manager->Player()->transform().position();
    }
    void Die(LevelManager* manager) {
        // Goes through the hero's own health, so the manager learns of the death as it would in
        // play.
        manager->Player()->gameObject()->GetComponent<host::Health>()->Kill();
    }
};

}  // namespace

TEST_F(LevelManagerTest, BuildsTheCurrentLevelsMapAtTheOriginAndLogsItsIndex) {
    struct Case {
        int level;
        const char* map;
        const char* logged;
    };
    // Level numbers count from 1 while the logged index counts from 0, so level 7 is the seventh
    // map and is logged as 6.
    for (const Case c : {Case{1, "Map1", "LevelStart CurrentLevel=0"},
                         Case{7, "Map7", "LevelStart CurrentLevel=6"}}) {
        SCOPED_TRACE(c.level);
        analytics->events.clear();
        LevelManager* manager = MakeLevel(c.level);
        ASSERT_TRUE(manager->m_Map);
        EXPECT_EQ(manager->m_Map->name, c.map);
        EXPECT_EQ(manager->m_Map->transform.position(), (host::Vector3{0, 0, 0}));
        EXPECT_EQ(analytics->events, std::vector<std::string>{c.logged});
        EXPECT_EQ(manager->LevelBounds, kBounds);
        // The map is destroyed on its own as well as the manager, so the next case starts with
        // neither.
        host::DestroyNow(manager->m_Map.get());
        host::DestroyNow(manager->gameObject());
    }
}

TEST_F(LevelManagerTest, ALevelWithoutAMapBuildsNothingAndNeverCrashes) {
    struct Case {
        int level;
        int maps;
        int errors;
    };
    // No maps at all is the designer's empty list (silent); a number outside the list is a fault.
    for (const Case c : {Case{1, 0, 0}, Case{0, 7, 1}, Case{8, 7, 1}}) {
        SCOPED_TRACE(c.level);
        // Both recordings carry over from one case to the next, so they are emptied before the
        // manager opens its level.
        log.Clear();
        analytics->events.clear();
        LevelManager* manager = MakeLevel(c.level, c.maps);
        // Levels 0 and 8 lie just outside the valid range of 1 to 7 on either side, and both must
        // be refused before anything is built or logged.
        EXPECT_FALSE(manager->m_Map);
        EXPECT_TRUE(analytics->events.empty());
        EXPECT_EQ(log.Count(host::LogLevel::Error, "has no map"), c.errors);
        host::DestroyNow(manager->gameObject());
    }
}

TEST_F(LevelManagerTest, OpeningSpawnsTheHeroAtTheStartTitlesTheLevelAndAimsTheCamera) {
    host::GameObject* cameraObject = host::CreateGameObject("Camera");
    cameraObject->AddComponent<host::Camera>();
    auto* camera = cameraObject->AddComponent<host::CameraController>();
    host::GameObject* gui = host::CreateGameObject("GUI");
    auto* title = host::CreateGameObject("LevelText", gui)->AddComponent<host::Text>();
    gui->AddComponent<host::GUIManager>()->LevelText = title;

    // The game manager lives through the whole run: the last level's points are in it.
    GameManager* game = MakeGameManager(3);
    Frames(1);
    // Leaves 53 points in the manager and in the level counter, so that the zeros below can only
    // come from opening the level.
    game->AddPoints(53);
    LevelManager* manager = MakeLevel(3);
    Frames(1);
    EXPECT_EQ(game->Points, 0) << "a level counts its own coins, not the ones banked already";
    EXPECT_EQ(GameConstant::coinClaimLevelPlay, 0) << "nor those of a level left unfinished";

    ASSERT_NE(manager->Player(), nullptr);
    // The x of 3 belongs to map 3's start, so this confirms both the map and the spawn point.
    EXPECT_EQ(PlayerAt(manager), (host::Vector3{3, 1, 0}));
    ASSERT_NE(manager->CurrentCheckpoint(), nullptr);
    EXPECT_EQ(manager->CurrentCheckpoint()->gameObject()->name, "PlayerStart");
    EXPECT_EQ(title->text, "Level 3");
    EXPECT_EQ(camera->Target.get(), &manager->Player()->transform());
    EXPECT_EQ(camera->LevelBounds, kBounds);
    EXPECT_EQ(Count("LevelStart"), 1);
}

// A finished level's coins are in the record from its finish on, with coins still picked
// up after it (the magnet); the next level counts from none, whether or not the main menu
// had time to show them (Play pressed during its count).
TEST_F(LevelManagerTest, AFinishedLevelBanksItsCoinsAtOnceAndTheNextLevelCountsFromNone) {
    GameManager* game = MakeGameManager(3);
    LevelManager* finished = MakeLevel(4);
    Frames(1);
    game->AddPoints(53);
    // Finishing level 4 raises levelUnlock from 4 to 5 and writes the 53 coins into the record in
    // the same call; no frame is needed.
    ASSERT_TRUE(LevelCompletion::Complete(player.get(), game->dataSaver.get(), true));
    EXPECT_EQ(Stored("PlayerData"), R"({"levelUnlock":5,"live":3,"coin":53})");
    // While the level counts as finished, further points go straight to the saved record: 53 + 4 =
    // 57.
    game->AddPoints(4);
    EXPECT_EQ(Stored("PlayerData"), R"({"levelUnlock":5,"live":3,"coin":57})");
    EXPECT_EQ(GameConstant::coinClaimLevelPlay, 57);

    // Only the level manager goes; the game manager and its 57 points stay, which is what the next
    // level has to clear.
    host::DestroyNow(finished->gameObject());
    MakeLevel(5);
    Frames(1);
    EXPECT_EQ(game->Points, 0);
    EXPECT_EQ(GameConstant::coinClaimLevelPlay, 0);
    EXPECT_FALSE(GameConstant::isFinishLevel);
    EXPECT_EQ(LevelCompletion::Finished(), nullptr);
    // With the finished state cleared, points count for the new level only and the record stays at
    // 57.
    game->AddPoints(2);
    EXPECT_EQ(GameConstant::coinClaimLevelPlay, 2);
    EXPECT_EQ(player->coin, 57);
}

TEST_F(LevelManagerTest, DyingLosesASavedHeartAndRespawnsOnlyWhileHeartsRemain) {
    struct Case {
        int hearts;
        int saved;
        bool respawns;
    };
    // The case that starts at 0 shows that the count does not go negative and that game over still
    // follows.
    for (const Case c : {Case{2, 1, true}, Case{1, 0, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.hearts);
        Restart();
        events.clear();
        GameManager* game = MakeGameManager(c.hearts);
        LevelManager* manager = MakeLevel(2);
        Frames(1);
        game->AddPoints(7);
        // Moved away from the start, so that finding the hero at (2, 1) later proves a respawn.
        manager->Player()->transform().SetPosition({12, 3, 0});

        Die(manager);
        // No frame has passed since the death, so the heart must be taken and saved within the
        // death itself.
        EXPECT_EQ(Stored("PlayerData"),
                  R"({"levelUnlock":4,"live":)" + std::to_string(c.saved) + R"(,"coin":0})");
        EXPECT_EQ(player->live, c.saved);
        EXPECT_EQ(Count("PlayerDeath"), 1);
        // Game over comes at once, never after the delay.
        EXPECT_EQ(Count("GameOver"), c.respawns ? 0 : 1);

        // The two waits bracket the respawn delay: nothing after 1.4 s, done by 1.6 s.
        Seconds(1.4);
        EXPECT_EQ(Count("Respawn"), 0);
        Seconds(0.2);
        EXPECT_EQ(Count("Respawn"), c.respawns ? 1 : 0);
        if (c.respawns) {
            EXPECT_EQ(PlayerAt(manager), (host::Vector3{2, 1, 0}));
            EXPECT_FALSE(manager->Player()->gameObject()->GetComponent<host::Health>()->IsDead());
            EXPECT_EQ(game->Points, 0);
        } else {
            EXPECT_TRUE(manager->Player()->gameObject()->GetComponent<host::Health>()->IsDead());
            // Clearing the total belongs to the respawn, so without one the 7 points remain.
            EXPECT_EQ(game->Points, 7);
        }
        EXPECT_EQ(GameConstant::coinClaimLevelPlay, 7);  // the level's coins survive a respawn
    }
}

TEST_F(LevelManagerTest, ReviveRespawnsAtOnceWithoutHeartsAndTheNextDeathIsGameOverAgain) {
    GameManager* game = MakeGameManager(1);
    LevelManager* manager = MakeLevel(1);
    Frames(1);
    Die(manager);
    ASSERT_EQ(Count("GameOver"), 1);

    manager->RevivePlayer();
    EXPECT_EQ(Count("Respawn"), 1);
    EXPECT_FALSE(manager->Player()->gameObject()->GetComponent<host::Health>()->IsDead());
    // Reviving gives no heart back, which is why the next death ends the game again.
    EXPECT_EQ(game->CurrentLives, 0);
    EXPECT_EQ(player->live, 0);

    Frames(2);
    Die(manager);
    EXPECT_EQ(Count("GameOver"), 2);
    // Longer than the respawn delay, so a delayed respawn would show up; the single one counted is
    // the revive.
    Seconds(2);
    EXPECT_EQ(Count("Respawn"), 1);
}

TEST_F(LevelManagerTest, RespawnsAtTheLatestCheckpointReached) {
    MakeGameManager(5);
    LevelManager* manager = MakeLevel(4);
    Frames(1);
    std::vector<host::Checkpoint*> checkpoints;
    // Children come in the order MapTemplate creates them, so index 0 is the start and index 1 the
    // later checkpoint.
    for (int i = 0; i < manager->m_Map->transform.childCount(); ++i)
        if (auto* c = manager->m_Map->transform.GetChild(i)->GetComponent<host::Checkpoint>())
            checkpoints.push_back(c);
    ASSERT_EQ(checkpoints.size(), 2u);

    // The event is raised directly, which spares the test from walking the hero there.
    checkpoints[1]->reached.Invoke(checkpoints[1]);
    checkpoints[0]->reached.Invoke(checkpoints[0]);  // walking back does not move the respawn back
    EXPECT_EQ(manager->CurrentCheckpoint(), checkpoints[1]);
    Die(manager);
    Seconds(1.6);
    EXPECT_EQ(PlayerAt(manager), (host::Vector3{20, 1, 0}));
}

TEST_F(LevelManagerTest, FallingOutOfTheBottomOfTheLevelKillsTheHero) {
    GameManager* game = MakeGameManager(3);
    LevelManager* manager = MakeLevel(1);
    Frames(1);
    // The bottom is at -10, so -9.5 is still inside the level and -10.5, used next, is outside.
    manager->Player()->transform().SetPosition({10, kBounds.y + 0.5f, 0});
    Frames(2);
    EXPECT_EQ(Count("PlayerDeath"), 0);
    manager->Player()->transform().SetPosition({10, kBounds.y - 0.5f, 0});
    Frames(2);
    EXPECT_EQ(Count("PlayerDeath"), 1);  // once, not every frame it stays below
    EXPECT_EQ(game->CurrentLives, 2);
}

TEST_F(LevelManagerTest, GotoLevelEndsTheLevelThenLoadsTheSceneAfterTheOutroFade) {
    host::SceneManager::AddToBuild("Game Play",
                                   [](host::Scene& s) { s.CreateGameObject("Fresh"); });
    std::vector<std::string> activated;
    host::SceneManager::activeSceneChanged().Add(
        [&](const std::string& name) { activated.push_back(name); });
    LevelManager* manager = MakeLevel(1);
    Frames(1);
    // Drops what opening the level recorded, so the exact list comparisons below see only the
    // exit.
    events.clear();

    manager->GotoLevel("Game Play", true);
    EXPECT_EQ(events, std::vector<std::string>{"LevelEnd"});
    EXPECT_FALSE(manager->Player()->InputEnabled());
    // The fade ends between the two waits: no scene change at 0.45 s, the change made by 0.65 s.
    Seconds(0.45);
    EXPECT_TRUE(activated.empty());
    Seconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"LevelEnd", "UnPause", "LoadNextScene"}));
    EXPECT_EQ(activated, std::vector<std::string>{"Game Play"});
}

TEST_F(LevelManagerTest, GotoLevelGoesThroughTheLoadingScreenWhenThereIsOne) {
    host::SceneManager::AddToBuild("Game Play", [](host::Scene&) {});
    std::vector<std::string> activated;
    host::SceneManager::activeSceneChanged().Add(
        [&](const std::string& name) { activated.push_back(name); });
    Loading* loading = test::MakeStandInLoading();
    LevelManager* manager = MakeLevel(1);
    Frames(1);
    manager->GotoLevel("Game Play", true);
    // Past the fade, so the loading screen has taken over; the checks that follow come at 1.1 s,
    // still covered, and at 1.7 s, loaded.
    Seconds(0.6);
    EXPECT_EQ(Count("LoadNextScene"), 1);
    EXPECT_TRUE(loading->popLoading->activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(activated.empty());  // still covering the screen: no direct load
    Seconds(0.6);
    EXPECT_EQ(activated, std::vector<std::string>{"Game Play"});
}

TEST_F(LevelManagerTest, GotoLevelWaitsInRealTimeWhileTheGameIsPaused) {
    host::SceneManager::AddToBuild("Game Play", [](host::Scene&) {});
    LevelManager* manager = MakeLevel(1);
    Frames(1);
    host::Time::timeScale = 0;
    manager->GotoLevel("Game Play", false);
    Frames(40);  // 0.67 s of real time, no game time
    EXPECT_EQ(Count("LoadNextScene"), 1);
    // The scale is static and not tied to this test's objects, so it is put back by hand.
    host::Time::timeScale = 1;
}

TEST_F(LevelManagerTest, PointsEventsReachTheGameManagerOnlyWhileItIsActive) {
    GameManager* game = MakeGameManager(3);
    Frames(1);
    host::PointsEvent::Trigger(host::PointsMethods::Add, 5);
    host::PointsEvent::Trigger(host::PointsMethods::Add, 2);
    EXPECT_EQ(game->Points, 7);
    EXPECT_EQ(GameConstant::coinClaimLevelPlay, 7);
    host::PointsEvent::Trigger(host::PointsMethods::Set, 0);
    EXPECT_EQ(game->Points, 0);
    EXPECT_EQ(GameConstant::coinClaimLevelPlay, 7);

    // An inactive manager must miss the 4 points sent next, and they are not delivered later: the
    // total after reactivation is 4, not 8.
    game->gameObject()->SetActive(false);
    host::PointsEvent::Trigger(host::PointsMethods::Add, 4);
    EXPECT_EQ(game->Points, 0);
    game->gameObject()->SetActive(true);
    host::PointsEvent::Trigger(host::PointsMethods::Add, 4);
    EXPECT_EQ(game->Points, 4);
    // Switching off and on again must leave one subscription; a second would count each event
    // twice.
    EXPECT_EQ(host::PointsEvent::ListenerCount(), 1);
}
