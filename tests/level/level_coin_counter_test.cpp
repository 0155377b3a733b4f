/*
 * Checks a label that shows the level's running coin total. Points events go to the game manager,
 * a frame is stepped, and the label must then show the new total; with no game manager it keeps
 * its text.
 */
#include <gtest/gtest.h>

#include "host/platformer/points_event.h"
#include "host/ui/text.h"
#include "level/level_coin_counter.h"
#include "level_fixture.h"

namespace {

class LevelCoinCounterTest : public leveltest::LevelTest {
protected:
    host::Text* MakeCounter() {
        host::GameObject* go = host::CreateGameObject("TxtCoin");
        auto* label = go->AddComponent<host::Text>();
        label->text = "0";
        go->AddComponent<LevelCoinCounter>()->text = label;
        return label;
    }
};

}  // namespace

TEST_F(LevelCoinCounterTest, ShowsThePointsTotalAsItChanges) {
    MakeGameManager(3);
    host::Text* label = MakeCounter();
    Frames(1);
    EXPECT_EQ(label->text, "0");

    struct Step {
        host::PointsMethods method;
        int points;
        const char* shown;
    };
    // The steps build on each other: 5 + 1234 is shown as 1,239 with a thousands separator, and
    // Set replaces the total, so the last Add starts from 0.
    const Step steps[] = {{host::PointsMethods::Add, 5, "5"},
                          {host::PointsMethods::Add, 1234, "1,239"},
                          {host::PointsMethods::Set, 0, "0"},  // a respawn
                          {host::PointsMethods::Add, 1, "1"}};
    for (const Step& step : steps) {
        host::PointsEvent::Trigger(step.method, step.points);
        Frames(1);
        EXPECT_EQ(label->text, step.shown) << step.points;
    }
}

TEST_F(LevelCoinCounterTest, WithoutAGameManagerTheTextStays) {
    host::Text* label = MakeCounter();
    // Unlike the initial "0", a 7 would reveal a counter that writes a zero.
    label->text = "7";
    Frames(2);
    EXPECT_EQ(label->text, "7");
}
