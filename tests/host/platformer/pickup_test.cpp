/*
 * Tests picking a Coin by walking a kinematic body through its trigger. A walker starts left of
 * the coin, crosses it at a set velocity and may be sent back, while a PointsRecorder collects the
 * points events that result. The tests compare the coin's callback, its active state and the
 * recorded points to see who may pick, how often, and what makes a coin available again.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/coin.h"
#include "host/platformer/feedback_player.h"
#include "host/platformer/points_event.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

/// A score listener that writes down every points event it hears.
struct PointsRecorder {
    // The callback holds this recorder's address and the destructor gives up its token, so a
    // recorder has to stay where it was built.
    PointsRecorder() {
        token = PointsEvent::Register([this](PointsMethods m, int n) { seen.push_back({m, n}); });
    }
    ~PointsRecorder() { PointsEvent::Unregister(token); }
    // Replays the events in order: Add sums and the other method replaces. Add 5, Set 10, Add 2
    // would give 12.
    int Total() const {
        int total = 0;
        for (const auto& [method, points] : seen)
            total = method == PointsMethods::Add ? total + points : points;
        return total;
    }
    std::vector<std::pair<PointsMethods, int>> seen;
    int token = 0;
};

class PickupTest : public EngineTest {
protected:
    /// A kinematic walker left of the coin, with the given tag.
    Rigidbody2D* MakeWalker(const std::string& tag) {
        GameObject* o = CreateGameObject("Walker");
        o->tag = tag;
        o->transform.localPosition = {-3, 0, 0};
        o->AddComponent<BoxCollider2D>()->size = {0.8f, 1.6f};
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        return body;
    }
    Coin* MakeCoin(int pointsToAdd) {
        GameObject* o = CreateGameObject("Coin");
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {0.5f, 0.5f};
        box->isTrigger = true;
        auto* coin = o->AddComponent<Coin>();
        coin->PointsToAdd = pointsToAdd;
        return coin;
    }
    /// Walks the body right through x = 0 and on to x = 3, step by step.
    void WalkThrough(Rigidbody2D* body) {
        // From x = -3, one second at 6 units per second ends at x = 3, crossing the coin at x = 0
        // halfway. The velocity stays set afterwards, so callers that go on must set a new one.
        body->SetVelocity({6, 0});
        Seconds(1);
    }
    PointsRecorder points;
};

TEST_F(PickupTest, APlayerTaggedBodyPicksTheCoinOnceAndOthersPassThrough) {
    struct Case {
        const char* tag;
        bool picks;
    };
    for (const Case& c : {Case{"Player", true}, Case{"Enemy", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        // One recorder serves all three cases, so events of the previous case are dropped first.
        points.seen.clear();
        Coin* coin = MakeCoin(5);
        int pickedCalls = 0;
        coin->picked.Add([&pickedCalls] { ++pickedCalls; });
        Rigidbody2D* walker = MakeWalker(c.tag);
        WalkThrough(walker);
        // Guards the cases that expect no pick, which would also pass if the walker never reached
        // the coin.
        EXPECT_GT(walker->position().x, 1) << "the walker did not get past the coin";
        EXPECT_EQ(pickedCalls, c.picks ? 1 : 0);
        EXPECT_EQ(coin->gameObject()->activeSelf(), !c.picks);
        EXPECT_EQ(points.Total(), c.picks ? 5 : 0);
        EXPECT_EQ(static_cast<int>(points.seen.size()), c.picks ? 1 : 0);
        // Walking back over the same spot does not pick it a second time.
        walker->SetVelocity({-6, 0});
        Seconds(1);
        EXPECT_EQ(pickedCalls, c.picks ? 1 : 0);
        DestroyNow(walker->gameObject());
        DestroyNow(coin->gameObject());
    }
}

TEST_F(PickupTest, KeepsTheObjectWhenToldAndStillPicksOnlyOnce) {
    Coin* coin = MakeCoin(1);
    // The object stays active, so the walker touches the trigger again on its way back and only
    // the coin's own picked state can refuse it.
    coin->DisableObjectOnPick = false;
    Rigidbody2D* walker = MakeWalker("Player");
    WalkThrough(walker);
    walker->SetVelocity({-6, 0});
    Seconds(1);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_TRUE(coin->IsPicked());
    EXPECT_EQ(points.Total(), 1);
}

TEST_F(PickupTest, AReactivatedCoinCanBePickedAgain) {
    Coin* coin = MakeCoin(2);
    Rigidbody2D* walker = MakeWalker("Player");
    WalkThrough(walker);
    ASSERT_FALSE(coin->gameObject()->activeSelf());
    // The walker is at x = 3 by now, clear of the coin, so the second pick comes from a new
    // crossing. Two picks of 2 points make 4.
    coin->gameObject()->SetActive(true);
    walker->SetVelocity({-6, 0});
    Seconds(1);
    EXPECT_EQ(points.Total(), 4);
}

TEST_F(PickupTest, ADisabledCoinIsNotPicked) {
    Coin* coin = MakeCoin(1);
    // Only the component is off. The object and its trigger remain in the walker's path.
    coin->SetEnabled(false);
    WalkThrough(MakeWalker("Player"));
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_EQ(points.Total(), 0);
}

TEST_F(PickupTest, PlaysItsFeedbacksWhenPicked) {
    Coin* coin = MakeCoin(1);
    // Nothing links the player to the coin here; sitting on the same object is enough for the coin
    // to play it.
    auto* feedback = coin->gameObject()->AddComponent<FeedbackPlayer>();
    int played = 0;
    feedback->AddCall([&played] { ++played; });
    WalkThrough(MakeWalker("Player"));
    EXPECT_EQ(played, 1);
}

}  // namespace
