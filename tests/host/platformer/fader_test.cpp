/*
 * Checks a full-screen fader by starting fades, letting time pass and reading its alpha. Alpha
 * runs from 0, clear, to 1, black, and a fade follows either scaled game time or real time, so the
 * tests also change the global time scale. The fixture puts that scale back, since it would
 * otherwise carry over into later tests.
 */
#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/platformer/fader.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class FaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fader = CreateGameObject("Fader")->AddComponent<Fader>();
    }
    void TearDown() override {
        // Reset here as well as in the test body, because a test that stops early could leave the
        // game paused for the next one.
        Time::timeScale = 1;
        EngineTest::TearDown();
    }
    Fader* fader = nullptr;
};

TEST_F(FaderTest, StartsClearOnATopCanvasWithAFullScreenBlackImage) {
    EXPECT_FLOAT_EQ(fader->Alpha(), 0);
    Image* image = fader->FaderImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color, (Color{0, 0, 0, 0}));
    auto* canvas = fader->gameObject()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_GE(canvas->sortingOrder, 1000);
}

TEST_F(FaderTest, ReachesBlackThenClearInItsDuration) {
    struct Case {
        const char* how;
        bool unscaled;
        float timeScale;
        bool moves;
    };
    const Case cases[] = {
        {"scaled, running", false, 1, true},
        {"real time, running", true, 1, true},
        {"real time, paused", true, 0, true},
        {"scaled, paused", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A fade of zero length clears the screen at once, so a case does not depend on how the
        // one before it ended.
        fader->FadeOut(0);
        fader->Unscaled = c.unscaled;
        Time::timeScale = c.timeScale;
        fader->FadeIn(0.5f);
        // Half of the 0.5 s fade. The range from 0.2 to 0.8 asks for a fade in progress without
        // fixing its exact curve.
        Seconds(0.25);
        if (c.moves) {
            EXPECT_GT(fader->Alpha(), 0.2f);
            EXPECT_LT(fader->Alpha(), 0.8f);
        }
        Seconds(0.3);
        // 0.25 + 0.3 = 0.55 s is past the end, so the value must be exactly 1. With scaled time
        // and a scale of 0 no time passes for the fader, and it stays at 0.
        EXPECT_FLOAT_EQ(fader->Alpha(), c.moves ? 1 : 0);
        fader->FadeOut(0.5f);
        Seconds(0.55);
        EXPECT_FLOAT_EQ(fader->Alpha(), 0);
        Time::timeScale = 1;
    }
}

TEST_F(FaderTest, ANewFadeTakesOverFromWhereTheOldOneWas) {
    fader->FadeIn(1);
    Seconds(0.5);
    const float halfway = fader->Alpha();
    fader->FadeOut(1);
    Frames(2);
    // A fade-out that started from full black would jump above the halfway value here.
    EXPECT_LE(fader->Alpha(), halfway);
    // Long enough for both fades to have ended; a fade-in still running would have left the alpha
    // at 1.
    Seconds(1.1);
    EXPECT_FLOAT_EQ(fader->Alpha(), 0) << "the older fade-in still wrote";
}

TEST_F(FaderTest, BlocksClicksOnlyWhileNotClear) {
    Image* image = fader->FaderImage();
    EXPECT_FALSE(image->raycastTarget);
    fader->FadeIn(0.2f);
    // Clicks are blocked as soon as the fade starts, before a frame has run.
    EXPECT_TRUE(image->raycastTarget);
    Seconds(0.3);
    fader->FadeOut(0.2f);
    Seconds(0.3);
    EXPECT_FALSE(image->raycastTarget);
}

TEST_F(FaderTest, IsFoundByItsIdWhileActive) {
    Fader* other = CreateGameObject("Other Fader")->AddComponent<Fader>();
    // The ID is changed after the component was added, so Find has to go by its present value. The
    // fixture's fader keeps the default, 0.
    other->ID = 2;
    EXPECT_EQ(Fader::Find(0), fader);
    EXPECT_EQ(Fader::Find(2), other);
    EXPECT_EQ(Fader::Find(7), nullptr);
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Fader::Find(2), nullptr);
    // The fixture's pointer is dead from here on; TearDown does not use it.
    DestroyNow(fader->gameObject());
    EXPECT_EQ(Fader::Find(0), nullptr);
}

}  // namespace
