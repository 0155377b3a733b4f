/*
 * Tests the pull between a Magnet on the hero and coins that carry Magnetic. The hero has a solid
 * box for its body and a larger trigger circle for the magnet's reach. A coin inside the circle
 * flies towards the hero and is picked on arrival, which the score listener registered in SetUp
 * records. The remaining tests cover range and switching either part off and on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/circle_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/coin.h"
#include "host/platformer/magnet.h"
#include "host/platformer/magnetic.h"
#include "host/platformer/points_event.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class MagnetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        token = PointsEvent::Register([this](PointsMethods, int n) { score += n; });
        hero = CreateGameObject("Hero");
        hero->tag = "Player";
        hero->AddComponent<BoxCollider2D>()->size = {0.8f, 1.6f};
        circle = hero->AddComponent<CircleCollider2D>();
        // Four units of reach against a body half-width of 0.4 leave room to observe a coin in
        // flight before it is picked.
        circle->radius = 4;
        circle->isTrigger = true;
        hero->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        magnet = hero->AddComponent<Magnet>();
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is.
        PointsEvent::Unregister(token);
        EngineTest::TearDown();
    }
    /// A coin that a magnet can pull, x units right of the hero.
    Coin* MakeCoin(float x) {
        GameObject* o = CreateGameObject("Coin");
        o->transform.localPosition = {x, 0, 0};
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {0.5f, 0.5f};
        box->isTrigger = true;
        o->AddComponent<Magnetic>()->Speed = 10;
        return o->AddComponent<Coin>();
    }
    GameObject* hero = nullptr;
    CircleCollider2D* circle = nullptr;
    Magnet* magnet = nullptr;
    int score = 0;
    int token = 0;
};

TEST_F(MagnetTest, PullsACoinInsideItsCircleToTheHeroWhoPicksIt) {
    Coin* coin = MakeCoin(3);
    Seconds(0.1);
    // 10 units per second from x = 3, give or take the frame the pull starts in.
    EXPECT_NEAR(coin->transform().position().x, 2, 0.25f);
    EXPECT_TRUE(coin->gameObject()->activeSelf()) << "the magnet circle picked it";
    Seconds(1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(score, 1);
}

TEST_F(MagnetTest, LeavesCoinsOutsideItsCircleAlone) {
    // The coin's left edge is at 5.75, well outside the radius of 4.
    Coin* coin = MakeCoin(6);
    Seconds(1);
    EXPECT_FLOAT_EQ(coin->transform().position().x, 6);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
}

TEST_F(MagnetTest, AttractsNothingWhileTheMagnetOrItsCircleIsOff) {
    for (bool magnetOff : {true, false}) {
        SCOPED_TRACE(magnetOff ? "magnet disabled" : "circle disabled");
        // Exactly one of the two is off in each pass: first the magnet with its circle on, then
        // the reverse.
        magnet->SetEnabled(!magnetOff);
        circle->SetEnabled(magnetOff);
        Coin* coin = MakeCoin(3);
        Seconds(1);
        EXPECT_FLOAT_EQ(coin->transform().position().x, 3);
        EXPECT_EQ(score, 0);
        // Removes this pass's coin so that the next pass has a single coin to judge.
        DestroyNow(coin->gameObject());
    }
}

TEST_F(MagnetTest, SwitchingOnPullsWhatIsAlreadyInsideAndSwitchingOffLetsGo) {
    magnet->SetEnabled(false);
    // The coin lies inside the circle before the magnet is switched on, so the pull cannot depend
    // on a fresh entry.
    Coin* coin = MakeCoin(3.5f);
    Seconds(0.2);
    magnet->SetEnabled(true);
    // At 10 units per second the coin gets to roughly 2.5, still short of the hero, so it is in
    // mid-flight when the magnet goes off.
    Seconds(0.1);
    const float pulledTo = coin->transform().position().x;
    EXPECT_LT(pulledTo, 3.5f);
    magnet->SetEnabled(false);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(coin->transform().position().x, pulledTo);
    EXPECT_FALSE(coin->gameObject()->GetComponent<Magnetic>()->IsFollowing());
}

}  // namespace
