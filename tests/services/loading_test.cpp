/*
 * Drives a loading screen whose background image fades in to cover the old scene and fades out to
 * show the new one, with the load in between. The tests build that screen by hand, step the engine
 * by frames or seconds, and read back the panel's active state, the image's alpha and the loaded
 * scenes. The scene manager's change event fills a list of activated names, which tells what came
 * up and when. Tests of a fade from clear to dark set the alpha to 0 before they start the load.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/render/art_pacing.h"
#include "host/ui/image.h"
#include "services/loading.h"
#include "support/engine_fixture.h"

using host::SceneManager;

namespace {

class LoadingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::AddToBuild("Main Menu", [](host::Scene& s) { s.CreateGameObject("Menu"); });
        SceneManager::AddToBuild("Game Play", [](host::Scene& s) { s.CreateGameObject("Level"); });
        SceneManager::activeSceneChanged().Add(
            [this](const std::string& n) { activated.push_back(n); });
    }
    /// A loading screen like the splash scene's; with start, its first frame opens the menu.
    Loading* Make(bool start) {
        host::GameObject* go = host::CreateGameObject("Loading");
        auto* loading = go->AddComponent<Loading>();
        host::GameObject* panel = host::CreateGameObject("PopLoading", go);
        auto* bg = host::CreateGameObject("Bg", panel)->AddComponent<host::Image>();
        // Hidden at first, so a panel seen later was turned on by a load. The component sits on
        // the parent object, which stays active while the panel is hidden.
        panel->SetActive(false);
        loading->bg = bg;
        loading->popLoading = panel;
        if (!start) loading->SetEnabled(false);  // no start-up load for this test
        return loading;
    }
    bool PanelShown(Loading* l) { return l->popLoading->activeSelf(); }
    float Opacity(Loading* l) { return l->bg->color.a; }

    std::vector<std::string> activated;
};

}  // namespace

TEST_F(LoadingTest, StartOpensTheMainMenuAtOnceAndFadesOutAfterwards) {
    Loading* loading = Make(true);
    Frames(1);
    EXPECT_TRUE(PanelShown(loading));
    EXPECT_FLOAT_EQ(Opacity(loading), 1);  // no fade-in at start
    // A few frames are enough for the scene change, yet far fewer than the reveal needs, so the
    // panel must still be up.
    Frames(3);
    EXPECT_EQ(activated, std::vector<std::string>{"Main Menu"});
    EXPECT_TRUE(PanelShown(loading));
    Seconds(1.1);
    EXPECT_FALSE(PanelShown(loading));
    EXPECT_FLOAT_EQ(Opacity(loading), 0);
}

TEST_F(LoadingTest, FadedLoadStartsOnlyOnceTheScreenIsCovered) {
    Loading* loading = Make(false);
    loading->bg->color.a = 0;
    // No alpha is negative, so this value would show that the event never came.
    float opacityAtLoad = -1;
    // Reads the alpha at the very moment of the change; after the next Seconds call the reveal
    // would already have lowered it.
    SceneManager::activeSceneChanged().Add(
        [&](const std::string&) { opacityAtLoad = Opacity(loading); });
    loading->LoadingScene("Game Play", true);
    EXPECT_TRUE(PanelShown(loading));
    // 0.95 s, then 0.15 s more: the two checks stand on either side of a one-second fade.
    Seconds(0.95);
    EXPECT_LT(Opacity(loading), 1);
    EXPECT_FALSE(SceneManager::IsLoaded("Game Play"));
    Seconds(0.15);
    EXPECT_TRUE(SceneManager::IsLoaded("Game Play"));
    EXPECT_FLOAT_EQ(opacityAtLoad, 1);
    Seconds(1.1);
    EXPECT_FALSE(PanelShown(loading));
}

// The covering fade takes the touches (no second Play while the screen goes dark); the
// reveal lets them through, so a menu can be used while it fades in.
TEST_F(LoadingTest, OnlyTheCoveringFadeTakesTouches) {
    Loading* loading = Make(false);
    loading->bg->color.a = 0;
    loading->LoadingScene("Game Play", true);
    Seconds(0.5);
    EXPECT_TRUE(loading->bg->raycastTarget);
    // 1.2 s in total, so the load is done and the reveal is under way but not over.
    Seconds(0.7);
    ASSERT_TRUE(SceneManager::IsLoaded("Game Play"));
    EXPECT_TRUE(PanelShown(loading));
    EXPECT_FALSE(loading->bg->raycastTarget);

    // An empty callback is accepted. This load begins while the earlier reveal still runs, so it
    // has to turn touches back on.
    loading->LoadingFake({});
    Seconds(0.5);
    EXPECT_TRUE(loading->bg->raycastTarget);
    Seconds(0.7);
    EXPECT_FALSE(loading->bg->raycastTarget);
}

TEST_F(LoadingTest, FakeLoadCallsBackOnceAtFullCoverAndHidesAfterTwoSeconds) {
    Loading* loading = Make(false);
    loading->bg->color.a = 0;
    int calls = 0;
    double calledAt = -1;
    loading->LoadingFake([&](bool done) {
        EXPECT_TRUE(done);
        ++calls;
        calledAt = host::Time::time;
    });
    Seconds(1.9);
    EXPECT_EQ(calls, 1);
    // The expected time is absolute: it counts on engine time being near 0 when the load begins.
    EXPECT_NEAR(calledAt, 1.0, 2.0 / 60);
    EXPECT_TRUE(PanelShown(loading));
    Seconds(0.2);
    EXPECT_FALSE(PanelShown(loading));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(activated.empty());  // no scene change
}

TEST_F(LoadingTest, UnknownSceneKeepsThePanelShown) {
    Loading* loading = Make(false);
    loading->LoadingScene("Nowhere", false);
    Seconds(2);
    EXPECT_TRUE(PanelShown(loading));
    // Exactly one error over two seconds of frames: the failed load isn't tried again each frame.
    EXPECT_EQ(log.Count(host::LogLevel::Error, "Nowhere"), 1);
}

// Art still being made beneath the full cover keeps it up (without a renderer nothing waits),
// for a bounded time; the reveal starts once the new scene is drawn whole.
TEST_F(LoadingTest, TheCoverStaysWhileTheNewScenesArtIsMadeBeneathIt) {
    struct Case {
        int waitingFrames;
        int coveredFramesAfterLoad;
    };
    // No wait, a short wait, and one far beyond the limit, which must end at the limit.
    for (const Case c : {Case{0, 0}, Case{12, 12}, Case{1000, Loading::kMostCoveredFrames}}) {
        Loading* loading = Make(false);
        loading->bg->color.a = 0;
        // Each case adds one activation, so the sizes 0, 1, 2 pick Game Play, Main Menu, Game
        // Play: never the scene loaded just before.
        loading->LoadingScene(activated.size() % 2 ? "Main Menu" : "Game Play", true);
        Seconds(0.9);
        EXPECT_FALSE(host::ArtPacing::screenCovered()) << "fading in: the old scene shows";
        const std::size_t before = activated.size();
        while (activated.size() == before) Frames(1);
        int covered = 0;
        // The 30 extra frames end the loop if the cover never lifts; the count is then too high
        // for the check below.
        for (int frame = 0; frame < Loading::kMostCoveredFrames + 30; ++frame) {
            host::ArtPacing::SetArtWaiting(frame < c.waitingFrames);
            Frames(1);
            if (Opacity(loading) < 1) break;
            // Leaves out the last waiting frame, when the cover may already be lifting: 12 checks
            // frames 0 to 10, and 0 checks none.
            if (frame + 1 < std::min(c.waitingFrames, Loading::kMostCoveredFrames)) {
                EXPECT_TRUE(host::ArtPacing::screenCovered()) << frame;
                EXPECT_TRUE(loading->bg->raycastTarget) << frame;
            }
            ++covered;
        }
        EXPECT_NEAR(covered, c.coveredFramesAfterLoad, 2) << c.waitingFrames;
        EXPECT_FALSE(host::ArtPacing::screenCovered());
        // In the 1000 case the flag is still set here and would hold up the next case.
        host::ArtPacing::SetArtWaiting(false);
        Seconds(1.1);
        EXPECT_FALSE(PanelShown(loading));
        host::DestroyNow(loading->gameObject());
    }
}
