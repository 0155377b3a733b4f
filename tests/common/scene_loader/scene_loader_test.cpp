/*
 * Drives SceneLoader frame by frame against the host's scene manager and checks which scenes end
 * up loaded and which responses fire, in what order. The fixture adds three scenes to the build
 * and records each start, loading and ended response in one list, with the progress values in
 * another. Loading and unloading share the working list checkedScenes, so several tests look at
 * what one operation leaves for the other. The last tests cover the build list and the scene names
 * taken from paths.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scene_loader/scene_info.h"
#include "common/scene_loader/scene_loader.h"
#include "common/scene_loader/scene_reference.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Harlune::Common::SceneLoader;
using host::SceneManager;

namespace {

std::shared_ptr<SceneReference> Reference(std::string name) {
    auto reference = std::make_shared<SceneReference>();
    reference->sceneName = std::move(name);
    return reference;
}

/// A build of "Test", "A", "C", "D", a loader in "Test" and a record of its responses.
class SceneLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"A", "C", "D"}) {
            // Only registers the scenes; none is loaded until a test asks for it. The lambda
            // copies the name pointer, which stays valid because it points to a string literal.
            SceneManager::AddToBuild(
                name, [name](host::Scene& s) { s.CreateGameObject(std::string(name) + "Root"); });
        }
        loader = host::CreateGameObject("Loader")->AddComponent<SceneLoader>();
        loader->start.Add([this] { events.push_back("start"); });
        loader->ended.Add([this] { events.push_back("ended"); });
        // Records each progress step twice: as an event, to check the order, and as a value, to
        // check the range.
        loader->loading.Add([this](float p) {
            events.push_back("loading");
            progress.push_back(p);
        });
    }
    // Loads through the host and not through the loader under test, so no responses are recorded.
    // The frames are needed because the load is asynchronous.
    void LoadAdditively(const char* name) {
        SceneManager::LoadSceneAsync(name, host::LoadSceneMode::Additive);
        Frames(2);
        ASSERT_TRUE(SceneManager::IsLoaded(name));
    }

    SceneLoader* loader = nullptr;
    std::vector<std::string> events;
    std::vector<float> progress;
};

using SceneInfoTest = EngineTest;

}  // namespace

TEST_F(SceneLoaderTest, SkipsLoadedAndUnknownScenesWithALineAndLoadsTheRestAdditively) {
    LoadAdditively("A");
    // One scene for each case: A is already loaded, B is not in the build, and C can be loaded.
    loader->scenesLoad = {Reference("A"), Reference("B"), Reference("C")};
    loader->LoadScene();
    EXPECT_EQ(log.Count(host::LogLevel::Debug, "A:đã được load !"), 1);
    EXPECT_EQ(log.Count(host::LogLevel::Debug, "B: không có trong build"), 1);
    // Already empty before any frame has run: A and B were never kept, and C left the list when
    // its load began.
    EXPECT_TRUE(loader->checkedScenes.empty());

    Frames(5);
    EXPECT_TRUE(SceneManager::IsLoaded("C"));
    // The load is additive, so C joins "Test" without becoming the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "start");
    EXPECT_EQ(events.back(), "ended");
    // One start and one ended, because only C was really loaded; skipped scenes raise neither.
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ended"), 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.front(), 0);
    EXPECT_FLOAT_EQ(progress.back(), 1);  // the host's 0.9 while the scene waits to activate
}

TEST_F(SceneLoaderTest, LoadsOneSceneAfterTheOtherInOrder) {
    std::vector<std::string> loadedAtStart;
    // Samples at each start whether C is there. The first start belongs to C itself and the second
    // to D, so D must not start until C is loaded.
    loader->start.Add([&] {
        loadedAtStart.push_back(SceneManager::IsLoaded("C") ? "C loaded" : "C not loaded");
    });
    loader->scenesLoad = {Reference("C"), Reference("D")};
    loader->LoadScene();
    Frames(10);
    EXPECT_TRUE(SceneManager::IsLoaded("D"));
    EXPECT_EQ(loadedAtStart, (std::vector<std::string>{"C not loaded", "C loaded"}));
    // The second load starts right after the first one's ended, without a frame between.
    auto firstEnded = std::find(events.begin(), events.end(), "ended");
    // Both checks come before the iterator is dereferenced, since reading at the end of the list
    // would be undefined.
    ASSERT_NE(firstEnded, events.end());
    ASSERT_NE(firstEnded + 1, events.end());
    EXPECT_EQ(*(firstEnded + 1), "start");
    EXPECT_EQ(std::count(events.begin(), events.end(), "ended"), 2);
    EXPECT_EQ(events.back(), "ended");
}

TEST_F(SceneLoaderTest, NothingToLoadCallsNoResponses) {
    // One scene is already loaded and the other is not in the build, so nothing is left after the
    // filtering.
    loader->scenesLoad = {Reference("Test"), Reference("Nowhere")};
    loader->LoadScene();
    Frames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.Count(host::LogLevel::Error, "Nowhere"), 0);  // never asked of the host
}

TEST(SceneLoaderProgress, MapsTheHostsProgressOntoZeroToOne) {
    const struct {
        float host, reported;
    } cases[] = {{0, 0}, {0.45f, 0.5f}, {0.9f, 1}, {0.95f, 1}, {1, 1}, {-0.1f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_FLOAT_EQ(SceneLoader::ProgressFromHost(c.host), c.reported);
    }
}

TEST_F(SceneLoaderTest, UnloadsTheLoadedScenesOfItsListOneAfterTheOther) {
    LoadAdditively("A");
    LoadAdditively("C");
    loader->scenesUnLoad = {Reference("A"), Reference("B"), Reference("C")};
    loader->UnLoadScene();
    // B is dropped because it is not loaded. Unlike a load, an unload still has the name it is
    // working on, A, in the list at this point.
    EXPECT_EQ(loader->checkedScenes, (std::vector<std::string>{"A", "C"}));
    Frames(1);
    EXPECT_FALSE(SceneManager::IsLoaded("A"));
    EXPECT_TRUE(SceneManager::IsLoaded("C"));  // asked only once A's unload has completed
    Frames(2);
    EXPECT_FALSE(SceneManager::IsLoaded("C"));
    EXPECT_TRUE(SceneManager::IsLoaded("Test"));
    // Unloading raises none of the start, loading and ended responses.
    EXPECT_TRUE(events.empty());

    // The names the unload left in the working list are not loaded back by the next load.
    loader->scenesLoad = {Reference("D")};
    loader->LoadScene();
    Frames(5);
    EXPECT_TRUE(SceneManager::IsLoaded("D"));
    EXPECT_FALSE(SceneManager::IsLoaded("A"));
    EXPECT_FALSE(SceneManager::IsLoaded("C"));
    // A single start means that D alone was loaded, and not the names left over from the unload.
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 1);
}

TEST_F(SceneLoaderTest, ALoadStartedDuringAnUnloadEndsTheUnloadingEarly) {
    LoadAdditively("A");
    LoadAdditively("C");
    loader->scenesUnLoad = {Reference("A"), Reference("C")};
    loader->UnLoadScene();
    loader->LoadScene();  // nothing to load, but it empties the shared working list
    Frames(5);
    // A's unload had already been requested and completes; C was still waiting in the list when it
    // was emptied, so it stays loaded.
    EXPECT_FALSE(SceneManager::IsLoaded("A"));
    EXPECT_TRUE(SceneManager::IsLoaded("C"));
    EXPECT_TRUE(events.empty());
}

TEST_F(SceneInfoTest, ReadsTheBuildList) {
    SceneManager::AddToBuild("Main Menu", [](host::Scene&) {});
    // "Test" comes from the fixture and holds index 0, so the added scene gets index 1. Index 2 is
    // past the end and gives an empty name instead of an error.
    EXPECT_EQ(SceneInfo::GetAllSceneNameInBuild(), (std::vector<std::string>{"Test", "Main Menu"}));
    EXPECT_EQ(SceneInfo::GetNameFromIndex(1), "Main Menu");
    EXPECT_EQ(SceneInfo::GetNameFromIndex(2), "");
}

TEST(SceneInfoPath, TakesTheLastPartWithoutItsExtension) {
    const struct {
        const char* path;
        // A dot in a folder name, as in "v1.2", does not count as an extension, only the last
        // extension is removed, and a name without one is kept whole.
        const char* name;
    } cases[] = {{"Assets/Scenes/Game Play.scene", "Game Play"},
                 {"Game Play.scene", "Game Play"},
                 {"Assets/v1.2/Main Menu.scene", "Main Menu"},
                 {"Assets/Scenes/archive.tar.gz", "archive.tar"},
                 {"Assets/Scenes/Splash Scene", "Splash Scene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SceneInfo::GetSceneNameFromPath(c.path), c.name);
    }
}
