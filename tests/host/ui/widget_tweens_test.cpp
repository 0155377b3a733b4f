/*
 * Runs tweens on an image's alpha and on a text's number, stepping time through the engine
 * fixture. A tween must land exactly on its target, report completion once, and disappear without
 * reporting it when its widget is destroyed first.
 */
#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "host/ui/widget_tweens.h"
#include "support/engine_fixture.h"

using namespace host;

using WidgetTweenTest = EngineTest;

TEST_F(WidgetTweenTest, FadeReachesItsValueAfterItsDurationAndCompletesOnce) {
    auto* image = CreateGameObject("bg")->AddComponent<Image>();
    image->color.a = 0;
    int completions = 0;
    FadeTween(image, 1, 1.0f).OnComplete([&] { ++completions; });
    Seconds(0.5);
    EXPECT_GT(image->color.a, 0.5f);  // OutQuad is past half way at half time
    EXPECT_LT(image->color.a, 1.0f);
    // 0.5 + 0.6 = 1.1 s, just past the one-second duration, so the end value must be exact.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    Seconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(WidgetTweenTest, CounterWritesThousandsSeparators) {
    auto* text = CreateGameObject("TxtCoin")->AddComponent<Text>();
    CounterTween(text, 0, 12345, 1);
    Seconds(1.1);
    EXPECT_EQ(text->text, "12,345");
}

TEST_F(WidgetTweenTest, DiesSilentlyWithItsWidget) {
    auto* text = CreateGameObject("TxtCoin")->AddComponent<Text>();
    bool completed = false;
    CounterTween(text, 0, 100, 1).OnComplete([&] { completed = true; });
    Seconds(0.2);
    // Destroyed at about 0.2 s of 1 s, so the tween has to be dropped mid-way.
    Destroy(text->gameObject());
    Seconds(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine->tweens().ActiveCount(), 0);
}
