/*
 * Tests the two ways a level ends, the finish gate and the cage. Opening either one unlocks the
 * next level, banks the level's coins, saves the player record and raises LevelComplete; after a
 * delay it hands over to the hub, which may keep the level open, and otherwise the main menu is
 * loaded. The pieces share static state in GameConstant and LevelCompletion, so tests that finish
 * several levels call BeginLevel before each. MakeGate and MakeCage also set the current and the
 * unlocked level, so the last piece made decides both.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_state/equipment.h"
#include "host/animation/animator.h"
#include "host/data/resources.h"
#include "host/physics/box_collider2d.h"
#include "host/platform/player_prefs.h"
#include "host/platformer/character.h"
#include "host/platformer/gui_manager.h"
#include "host/render/sprite_skin.h"
#include "level/level_completion.h"
#include "level/level_fixture.h"
#include "level/vonk_finish_level.h"
#include "level/vonk_open_cage.h"

using leveltest::LevelTest;

namespace {

class FinishTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The menu scene is registered so that a hand-over has something to load; activated then
        // notes each scene that becomes active.
        host::SceneManager::AddToBuild("Main Menu",
                                       [](host::Scene& s) { s.CreateGameObject("Menu"); });
        host::SceneManager::activeSceneChanged().Add(
            [this](const std::string& n) { activated.push_back(n); });
        hero = host::CreateGameObject("Hero");
        hero->tag = "Player";
        hero->AddComponent<host::Character>();
        host::GameObject* gui = host::CreateGameObject("GUI");
        auto* manager = gui->AddComponent<host::GUIManager>();
        manager->Arrows = host::CreateGameObject("Arrows", gui);
        manager->Buttons = host::CreateGameObject("Buttons", gui);
        arrows = manager->Arrows.get();
    }
    /// A gate on `level` with the player's unlocked level at `unlocked`.
    Vonk_FinishLevel* MakeGate(int level, int unlocked, bool withAnimator = true) {
        GameConstant::idCurrentLevel = level;
        player->levelUnlock = unlocked;
        host::GameObject* go = host::CreateGameObject("FinishGate");
        auto* gate = go->AddComponent<Vonk_FinishLevel>();
        gate->playerData = player;
        gate->dataSaver = Saver(go);
        if (withAnimator) gate->animator = go->AddComponent<host::Animator>();
        gate->character = hero->GetComponent<host::Character>();
        gate->feedBack.Add([this] { feedbackTimes.push_back(host::Time::time); });
        return gate;
    }
    Vonk_OpenCage* MakeCage(int level, int unlocked) {
        GameConstant::idCurrentLevel = level;
        player->levelUnlock = unlocked;
        host::GameObject* go = host::CreateGameObject("Cage");
        // Kept inactive until the costumes and the prisoner's sprite library are set, so that
        // activation finds them in place.
        go->SetActive(false);
        auto* cage = go->AddComponent<Vonk_OpenCage>();
        cage->playerData = player;
        cage->dataSaver = Saver(go);
        cage->animator = go->AddComponent<host::Animator>();
        cage->costumes = costumes;
        cage->prisonerSkin =
            host::CreateGameObject("Prisoner", go)->AddComponent<host::SpriteLibrary>();
        go->SetActive(true);
        return cage;
    }
    Harlune::Common::SaveLoadSystem::DataSaver* Saver(host::GameObject* go) {
        auto* saver = test::AddPrefsSaver(go);
        // Read while the gate or cage is being made, so a test must set failingSaves before that.
        if (failingSaves) saver->provider = std::make_shared<test::FailingProvider>();
        return saver;
    }
    std::shared_ptr<EquipmentModelRealTime> Skin(int levelUnlock, const std::string& asset) {
        auto skin = std::make_shared<EquipmentModelRealTime>();
        skin->levelUnlock = levelUnlock;
        skin->SetAsset(
            std::make_shared<host::SpriteLibraryAsset>("Equipment/Skin/" + asset, asset + ".svg"));
        return skin;
    }
    host::GameObject* hero = nullptr;
    host::GameObject* arrows = nullptr;
    // Empty by default, so a cage finds no matching skin unless the test adds some.
    std::shared_ptr<RealTimeCostumeData> costumes = std::make_shared<RealTimeCostumeData>();
    std::vector<std::string> activated;
    std::vector<double> feedbackTimes;
    bool failingSaves = false;
};

/// Notes the saved player record at the moment LevelComplete is heard.
class RecordAtLevelComplete : public host::LevelEventListener {
public:
    std::vector<std::string> seen;
    // Reads the store from inside the event, so seen holds what had been written by then. A save
    // made after the event would show up as an empty string, given that the test deletes the key
    // first.
    void OnLevelEvent(const host::LevelEvent& event) override {
        if (event.EventType == host::LevelEventType::LevelComplete)
            seen.push_back(host::PlayerPrefs::GetString("PlayerData", ""));
    }
};

}  // namespace

TEST_F(FinishTest, GateHidesTheHeroAfterOneAndAHalfTenthsAndHandsOverAtTwoSeconds) {
    Vonk_FinishLevel* gate = MakeGate(2, 2);
    Frames(1);
    const double opened = host::Time::time;
    gate->OpenDoor();
    // Checked before any frame runs: the event and the hidden arrows come from the OpenDoor call
    // itself.
    EXPECT_EQ(events, std::vector<std::string>{"LevelComplete"});
    EXPECT_FALSE(arrows->activeSelf());

    Seconds(0.95);
    EXPECT_TRUE(feedbackTimes.empty());
    Seconds(0.07);  // 1.02 s
    ASSERT_EQ(feedbackTimes.size(), 1u);
    EXPECT_NEAR(feedbackTimes[0] - opened, 1.0, 0.02);
    // Feedback and hiding are separate steps: at 1.02 s the feedback has already played while the
    // hero is still visible.
    EXPECT_TRUE(hero->activeSelf());
    Seconds(0.08);  // 1.1 s: hidden 1.05 s after opening
    EXPECT_FALSE(hero->activeSelf());

    Seconds(0.8);  // 1.9 s
    EXPECT_TRUE(hub.calls.empty());
    // The waits add up to 0.95 + 0.07 + 0.08 + 0.8 + 0.15 = 2.05 s, just past the hand-over.
    Seconds(0.15);
    ASSERT_EQ(hub.calls, std::vector<std::string>{"CheckLotery"});
    EXPECT_NEAR(hub.callTimes[0] - opened, 2.0, 0.04);
}

// Gate or cage: the unlock and the level's coins are on disk when LevelComplete is heard.
TEST_F(FinishTest, FinishingSavesTheUnlockAndTheCoinsBeforeLevelCompleteIsRaised) {
    struct Case {
        bool cage;
        int level;
        int unlocked;
        int coins;
        const char* saved;
        const char* logged;
    };
    // Finishing level 5 with 5 unlocked and 12 coins saves unlock 6 and 100 + 12 = 112 coins.
    // Level 3 with 6 unlocked stays at 6, so replaying an earlier level does not lower the unlock.
    // The logged number is the level less one, 4 for level 5.
    const Case cases[] = {
        {false, 5, 5, 12, R"({"levelUnlock":6,"live":0,"coin":112})",
         "LevelCompleted CurrentLevel=4"},
        {false, 3, 6, 0, R"({"levelUnlock":6,"live":0,"coin":100})",
         "LevelCompleted CurrentLevel=2"},
        {false, 1, 1, 3, R"({"levelUnlock":2,"live":0,"coin":103})",
         "LevelCompleted CurrentLevel=0"},
        {true, 4, 4, 7, R"({"levelUnlock":5,"live":0,"coin":107})",
         "LevelCompleted CurrentLevel=3"},
        {true, 2, 9, 7, R"({"levelUnlock":9,"live":0,"coin":107})",
         "LevelCompleted CurrentLevel=1"},
    };
    auto* listener = host::CreateGameObject("Listener")->AddComponent<RecordAtLevelComplete>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cage ? "cage " : "gate ") + std::to_string(c.level));
        // Starts a new completion; without it the next gate or cage would count as reopening a
        // level that is already complete and would raise nothing.
        LevelCompletion::BeginLevel();
        // Removes the previous case's record, so that it cannot be mistaken for one saved by this
        // case.
        host::PlayerPrefs::DeleteKey("PlayerData");
        listener->seen.clear();
        analytics->events.clear();
        player->coin = 100;
        GameConstant::coinClaimLevelPlay = c.coins;
        if (c.cage)
            MakeCage(c.level, c.unlocked)->OpenDoor();
        else
            MakeGate(c.level, c.unlocked)->OpenDoor();
        EXPECT_EQ(listener->seen, std::vector<std::string>{c.saved});
        EXPECT_TRUE(GameConstant::isFinishLevel);
        EXPECT_EQ(GameConstant::coinClaimLevelPlay, c.coins);
        EXPECT_EQ(analytics->events, std::vector<std::string>{c.logged});
        // Has to stop the test on failure, since the next line dereferences the result.
        ASSERT_TRUE(LevelCompletion::Finished());
        EXPECT_EQ(LevelCompletion::Finished()->coins, c.coins);
    }
}

// The gate and the cage of one level, each opened twice: the level completes once.
TEST_F(FinishTest, ALevelCompletesOnceWhateverOpensAgain) {
    // The hub keeps the level open after the hand-over (its lottery shows), so the gate is
    // still there to be opened again.
    hub.lottery = true;
    player->coin = 100;
    GameConstant::coinClaimLevelPlay = 10;
    Vonk_FinishLevel* gate = MakeGate(4, 4);
    // Gate and cage share one completion, so the cage must not complete the level again although
    // it has not been opened before.
    Vonk_OpenCage* cage = MakeCage(4, 4);
    Frames(1);
    gate->OpenDoor();
    gate->OpenDoor();
    cage->OpenDoor();
    Seconds(2.1);
    gate->OpenDoor();
    EXPECT_EQ(Count("LevelComplete"), 1);
    EXPECT_EQ(analytics->events, std::vector<std::string>{"LevelCompleted CurrentLevel=3"});
    EXPECT_EQ(player->levelUnlock, 5);
    // The 10 coins are added once to the 100; a second banking would give 120.
    EXPECT_EQ(player->coin, 110);
    EXPECT_EQ(Stored("PlayerData"), R"({"levelUnlock":5,"live":0,"coin":110})");
    // Waits out the delay again, so that a hand-over started by the late opening would have
    // reached the hub. The cage's own CheckReward must be absent too.
    Seconds(2.1);
    EXPECT_EQ(hub.calls, std::vector<std::string>{"CheckLotery"}) << "one hand-over";
}

// A store that refuses the write does not stop the level: it ends and hands over.
TEST_F(FinishTest, AFailedSaveIsLoggedAndTheLevelStillEnds) {
    // Must come before MakeGate, which picks the save provider.
    failingSaves = true;
    MakeGate(2, 2)->OpenDoor();
    EXPECT_EQ(log.Count(host::LogLevel::Error, "disk full"), 1);
    EXPECT_EQ(events, std::vector<std::string>{"LevelComplete"});
    // The unlock has advanced in memory even though the write failed.
    EXPECT_EQ(player->levelUnlock, 3);
    Seconds(2.1);
    EXPECT_EQ(hub.calls, std::vector<std::string>{"CheckLotery"});
}

TEST_F(FinishTest, WithoutAnAnimatorTheGateRaisesNoLevelComplete) {
    MakeGate(2, 2, false)->OpenDoor();
    EXPECT_TRUE(events.empty());
    // The flag is set although no event came, so neither can stand in for the other.
    EXPECT_TRUE(GameConstant::isFinishLevel);
}

TEST_F(FinishTest, HandOverStaysOnALotteryLevelAndOtherwiseLoadsTheMenuThroughTheLoadingScreen) {
    struct Case {
        const char* name;
        bool lottery;
        bool loadingScreen;
        bool hubExists;
        // Whether the main menu should be active at the end: false when the lottery keeps the
        // level open, and also when there is no hub to ask.
        bool menu;
    };
    const Case cases[] = {
        {"lottery level", true, true, true, false},
        {"plain level with loading screen", false, true, true, true},
        {"plain level, direct load", false, false, true, true},
        {"no hub", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu scene, the scene listener and the hero are set up again after each restart, and
        // activated is emptied so that no case sees an earlier one's scene changes.
        Restart();
        activated.clear();
        host::SceneManager::AddToBuild("Main Menu", [](host::Scene&) {});
        host::SceneManager::activeSceneChanged().Add(
            [this](const std::string& n) { activated.push_back(n); });
        hub.lottery = c.lottery;
        UIHub::Set(c.hubExists ? &hub : nullptr);
        Loading* loading = c.loadingScreen ? test::MakeStandInLoading() : nullptr;
        hero = host::CreateGameObject("Hero");
        hero->AddComponent<host::Character>();
        LevelCompletion::BeginLevel();
        MakeGate(4, 4)->OpenDoor();

        Seconds(2.1);
        if (loading) {
            // The loading screen covers the screen first: nothing is loaded directly.
            EXPECT_EQ(loading->popLoading->activeSelf(), c.menu);
            EXPECT_TRUE(activated.empty());
            // The second wait gives the loading screen time to finish and activate the menu.
            Seconds(1.1);
        }
        EXPECT_EQ(activated,
                  c.menu ? std::vector<std::string>{"Main Menu"} : std::vector<std::string>{});
    }
    // The last case leaves no hub registered, so the fixture's own is put back.
    UIHub::Set(&hub);
}

TEST_F(FinishTest, GateRemembersTheCharacterThatEnteredAndOpensForThePlayerOnce) {
    Vonk_FinishLevel* gate = MakeGate(2, 2);
    gate->character = nullptr;
    gate->openOnPlayerEnter = true;
    host::GameObject* walker = host::CreateGameObject("Walker");
    auto* walkerCollider = walker->AddComponent<host::BoxCollider2D>();
    walker->AddComponent<host::Character>();
    auto* heroCollider = hero->AddComponent<host::BoxCollider2D>();

    // The trigger methods are called directly, without physics. The walker has a Character like
    // the hero but no Player tag, so the gate remembers it and stays shut.
    gate->OnTriggerEnter2D(walkerCollider);
    EXPECT_EQ(gate->character.get(), walker->GetComponent<host::Character>());
    EXPECT_FALSE(GameConstant::isFinishLevel);
    gate->OnTriggerEnter2D(heroCollider);
    gate->OnTriggerEnter2D(heroCollider);
    EXPECT_EQ(gate->character.get(), hero->GetComponent<host::Character>());
    EXPECT_EQ(Count("LevelComplete"), 1);
}

TEST_F(FinishTest, CageDressesThePrisonerInThisLevelsSkinLastMatchWinning) {
    // On level 4 the first and third entries match, and the third has to win.
    costumes->skins = {Skin(4, "first"), Skin(7, "other"), Skin(4, "last")};
    Vonk_OpenCage* cage = MakeCage(4, 4);
    Frames(1);
    ASSERT_TRUE(cage->prisonerSkin->spriteLibraryAsset());
    EXPECT_EQ(cage->prisonerSkin->spriteLibraryAsset()->name, "Equipment/Skin/last");

    const auto designed =
        std::make_shared<host::SpriteLibraryAsset>("Equipment/Skin/designed", "d.svg");
    costumes->skins = {Skin(7, "other")};
    Vonk_OpenCage* plain = MakeCage(4, 4);
    // Set before the first frame. No listed skin has unlock level 4, so this very asset must still
    // be there afterwards.
    plain->prisonerSkin->SetLibrary(designed);
    Frames(1);
    EXPECT_EQ(plain->prisonerSkin->spriteLibraryAsset(), designed);
}

TEST_F(FinishTest, OpeningTheCageCompletesTheLevelAndHandsOverAfterOneSecond) {
    struct Case {
        bool reward;
        bool menu;
    };
    // A hub that grants a reward keeps the level open; without one the main menu is loaded.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.reward);
        Restart();
        activated.clear();
        host::SceneManager::AddToBuild("Main Menu", [](host::Scene&) {});
        host::SceneManager::activeSceneChanged().Add(
            [this](const std::string& n) { activated.push_back(n); });
        // The assertions below read this new recorder, not the one from before the restart.
        analytics =
            host::CreateGameObject("Analytics")->AddComponent<leveltest::RecordingAnalytics>();
        events.clear();
        hub.calls.clear();
        hub.callTimes.clear();
        hub.reward = c.reward;
        LevelCompletion::BeginLevel();
        Vonk_OpenCage* cage = MakeCage(4, 4);
        Frames(1);
        const double opened = host::Time::time;
        cage->OpenDoor();
        EXPECT_EQ(player->levelUnlock, 5);
        EXPECT_TRUE(GameConstant::isFinishLevel);
        EXPECT_EQ(analytics->events, std::vector<std::string>{"LevelCompleted CurrentLevel=3"});
        EXPECT_EQ(events, std::vector<std::string>{"LevelComplete"});

        // The hub is checked on both sides of the delay, at 0.9 s and at 1.1 s.
        Seconds(0.9);
        EXPECT_TRUE(hub.calls.empty());
        Seconds(0.2);
        ASSERT_EQ(hub.calls, std::vector<std::string>{"CheckReward"});
        EXPECT_NEAR(hub.callTimes[0] - opened, 1.0, 0.04);
        Frames(3);
        EXPECT_EQ(activated,
                  c.menu ? std::vector<std::string>{"Main Menu"} : std::vector<std::string>{});
    }
}

TEST_F(FinishTest, CageThatNeedsTheKeyOpensOnlyOnceThePlayerHasItAndStandsThere) {
    Vonk_OpenCage* cage = MakeCage(4, 4);
    cage->openOnPlayerEnter = true;
    cage->requiresKey = true;
    auto* heroCollider = hero->AddComponent<host::BoxCollider2D>();
    Frames(1);

    cage->OnTriggerEnter2D(heroCollider);
    EXPECT_FALSE(GameConstant::isFinishLevel);
    // The hero leaves before the key is collected, so it is the next entry, with the key in hand,
    // that opens the cage.
    cage->OnTriggerExit2D(heroCollider);
    cage->KeyCollected();
    EXPECT_FALSE(GameConstant::isFinishLevel);  // the key alone does not open it from afar
    cage->OnTriggerEnter2D(heroCollider);
    EXPECT_TRUE(GameConstant::isFinishLevel);
    // Leaving and entering again meets the opening condition a second time; the level must still
    // complete only once.
    cage->OnTriggerExit2D(heroCollider);
    cage->OnTriggerEnter2D(heroCollider);
    EXPECT_EQ(Count("LevelComplete"), 1);
}
