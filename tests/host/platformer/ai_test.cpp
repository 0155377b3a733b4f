/*
 * Steps a scene frame by frame and checks three computer-run behaviours: a walker that patrols, a
 * flyer that shuttles between its start and an offset, and an object that fires a callback while a
 * player is near. The movement tests record extremes over many frames, since a final position
 * alone would not show a fall or an overshoot. Loop counts such as 6 * 60 are seconds times 60
 * frames.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/platformer/ai_act.h"
#include "host/platformer/ai_fly.h"
#include "host/platformer/ai_patrol.h"
#include "host/platformer/character.h"
#include "host/platformer/character_scene.h"

using namespace host;

namespace {

using AITest = CharacterScene;

struct PatrolCase {
    const char* name;
    bool walls;  // walls at both ends of the floor instead of open ledges
};

TEST_F(AITest, PatrolTurnsAtLedgesAndWalls) {
    const PatrolCase cases[] = {{"ledges", false}, {"walls", true}};
    for (const PatrolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty scene, so the fixture is rebuilt by hand; otherwise the first
        // case's floor and walker would still be there for the second.
        TearDown();
        SetUp();
        Ground(-3, 3);
        // The longer floor runs on behind the walls, so no ledge can cause the turn. The walls'
        // inner faces are at -2 and 2, hence the edge value of 2 below.
        if (c.walls) {
            Ground(-20, 20);
            Block(-3, 0, 1, 2);
            Block(2, 0, 1, 2);
        }
        Character* walker = MakeCharacter(0, 0, false, "Walker");
        auto* patrol = walker->gameObject()->AddComponent<AIPatrol>();
        float lowest = 0, left = 0, right = 0;
        int turns = 0, last = 1;
        for (int i = 0; i < 6 * 60; ++i) {
            Frames(1);
            lowest = std::min(lowest, Pos(walker).y);
            left = std::min(left, Pos(walker).x);
            right = std::max(right, Pos(walker).x);
            // Adds 1 on a frame whose direction differs from the frame before; last starts at 1
            // for a walker that sets off to the right.
            turns += patrol->Direction() != last;
            last = patrol->Direction();
        }
        EXPECT_GT(lowest, -0.05f) << "never walked off";
        EXPECT_GE(turns, 3);
        const float edge = c.walls ? 2.0f : 3.0f;
        EXPECT_GT(right, edge - 1.0f) << "walked to the end before turning";
        EXPECT_LT(left, -(edge - 1.0f));
        EXPECT_EQ(walker->IsFacingRight(), patrol->Direction() > 0);
    }
}

TEST_F(AITest, PatrolDistanceLimitsTheWalk) {
    Ground();
    Character* walker = MakeCharacter(0, 0, false, "Walker");
    walker->gameObject()->AddComponent<AIPatrol>()->Distance = 2;
    float farthest = 0;
    for (int i = 0; i < 4 * 60; ++i) {
        Frames(1);
        farthest = std::max(farthest, std::fabs(Pos(walker).x));
    }
    EXPECT_GT(farthest, 1.8f);
    EXPECT_LT(farthest, 2.3f);
}

TEST_F(AITest, FlyerGoesToItsOffsetAndBack) {
    GameObject* bat = CreateGameObject("Bat");
    bat->transform.localPosition = {1, 2, 0};
    auto* fly = bat->AddComponent<AIFly>();
    fly->Offset = {4, 0};
    fly->Speed = 2;
    // This extra frame adds at most 2/60, about 0.03 units, which the 0.1 tolerance at the end
    // absorbs.
    Frames(1);
    float lowX = 1, highX = 1;
    for (int i = 0; i < 5 * 60; ++i) {
        Frames(1);
        const Vector3 p = bat->transform.position();
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        ASSERT_EQ(p.y, 2);
    }
    EXPECT_GE(lowX, 1);
    EXPECT_LE(highX, 5);
    EXPECT_NEAR(highX, 5, 0.05f);
    // 5 s at 2 units/s is 10 units: out (4), back (4), and 2 out again.
    EXPECT_NEAR(bat->transform.position().x, 3, 0.1f);
}

TEST_F(AITest, ActRepeatsEveryIntervalWhileThePlayerIsInRange) {
    Ground();
    Character* hero = MakeCharacter(0, 0);
    GameObject* o = CreateGameObject("Skeleton");
    o->transform.localPosition = {3, 0, 0};
    auto* act = o->AddComponent<AIAct>();
    act->Interval = 1;
    act->Range = {4, 2};
    int acts = 0;
    act->act.Add([&] { ++acts; });
    Seconds(2.5);
    EXPECT_EQ(acts, 3);  // at once, then after 1 s and 2 s
    // Now 8 units away, beyond the reach of 4.
    Mover(hero)->Teleport({-5, 0});
    Seconds(2);
    EXPECT_EQ(acts, 3);
    // The tag is changed before he returns, so even standing right at the object must not count.
    hero->gameObject()->tag = "Untagged";
    Mover(hero)->Teleport({3, 0});
    Seconds(2);
    EXPECT_EQ(acts, 3) << "only a Player-tagged character counts";
}

}  // namespace
