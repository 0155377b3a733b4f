/*
 * These tests drive SceneManager through loading and unloading scenes over several frames. The
 * fixture registers two small scenes, each built by a function that creates one root object, and
 * notes the names announced by the active-scene event. The tests then step frame by frame and
 * check the progress of the returned operation, which objects survive, and which scene is active.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class SceneLoadTest : public EngineTest {
protected:
    void SetUp() override {
        // Has to come first: the base set-up leaves one scene in the build list at index 0, so
        // "Menu" gets index 1 and "Extra" index 2.
        EngineTest::SetUp();
        SceneManager::AddToBuild("Menu", [](Scene& s) { s.CreateGameObject("MenuRoot"); });
        SceneManager::AddToBuild("Extra", [](Scene& s) { s.CreateGameObject("ExtraRoot"); });
        // Added after the base set-up, so the list holds only scene changes made by the test
        // itself.
        SceneManager::activeSceneChanged().Add(
            [this](const std::string& n) { activated.push_back(n); });
    }
    std::vector<std::string> activated;
};

}  // namespace

TEST_F(SceneLoadTest, AsyncSingleLoadReportsProgressThenReplacesAllButPersistentObjects) {
    // Held by a Ref because the load destroys this object; a raw pointer could not be tested
    // afterwards.
    Ref<GameObject> old(CreateGameObject("Old"));
    GameObject* keeper = CreateGameObject("Keeper");
    DontDestroyOnLoad(keeper);
    auto op = SceneManager::LoadSceneAsync("Menu");
    EXPECT_FLOAT_EQ(op->progress, 0);
    Frames(1);
    // The load takes two frames: progress is 0 when requested, 0.9 after the first frame with
    // isDone still false, and the scene is replaced in the second.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_FALSE(old);
    // The kept object is still found by its path although the scene it was created in has been
    // replaced.
    EXPECT_EQ(FindObjectByPath("Keeper"), keeper);
    EXPECT_NE(FindObjectByPath("MenuRoot"), nullptr);
    EXPECT_EQ(activated, (std::vector<std::string>{"Menu"}));
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesIt) {
    SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    Frames(2);
    EXPECT_TRUE(SceneManager::IsLoaded("Extra"));
    // An additive load adds a scene next to the current one without making it active, so "Test"
    // stays the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
    auto op = SceneManager::UnloadSceneAsync("Extra");
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(SceneManager::IsLoaded("Extra"));
}

TEST_F(SceneLoadTest, UnknownSceneLogsAnErrorAndNeverCompletes) {
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // More than the two frames a successful load needs, so an operation that is merely slow would
    // have finished. The error is expected once, not once per frame.
    Frames(5);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(log.Count(LogLevel::Error, "Nowhere"), 1);
}

TEST_F(SceneLoadTest, BuildListKeepsIndexOrder) {
    // One scene from the base set-up plus the two registered by this fixture.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Menu");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(7), "");
}
