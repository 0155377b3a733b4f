/*
 * Moves tagged bodies through a trigger box and checks when the checkpoint reports being reached,
 * then uses a checkpoint to bring a dead hero back. The fixture places the checkpoint at the
 * origin and collects its reports in a list, so a test can tell one report from two. Walkers are
 * plain kinematic bodies without a Character, so the tag alone tells the player from others.
 */
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/checkpoint.h"
#include "host/platformer/health.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class CheckpointTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* o = CreateGameObject("Checkpoint");
        o->transform.localPosition = {0, 0, 0};
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = {1, 2};
        box->isTrigger = true;
        checkpoint = o->AddComponent<Checkpoint>();
        checkpoint->CheckpointOrder = 3;
        // The callback stores the checkpoint it is given, so a test checks who reported as well as
        // how often.
        checkpoint->reached.Add([this](Checkpoint* c) { reports.push_back(c); });
    }
    Rigidbody2D* MakeWalker(const char* tag) {
        GameObject* o = CreateGameObject("Walker");
        o->tag = tag;
        o->transform.localPosition = {-3, 0, 0};
        o->AddComponent<BoxCollider2D>()->size = {0.8f, 1.6f};
        auto* body = o->AddComponent<Rigidbody2D>();
        // A kinematic body keeps the velocity it is given and is not pulled down, so the walker
        // needs no ground.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        return body;
    }
    /// Through the checkpoint and back again.
    void ThereAndBack(Rigidbody2D* body) {
        // From x = -3, one second at 6 leads to 3 and the next second back to -3. With half widths
        // of 0.5 and 0.4 the boxes overlap while the walker is within 0.9 of the origin, so it
        // enters twice.
        body->SetVelocity({6, 0});
        Seconds(1);
        body->SetVelocity({-6, 0});
        Seconds(1);
    }
    Checkpoint* checkpoint = nullptr;
    std::vector<Checkpoint*> reports;
};

TEST_F(CheckpointTest, IsReachedOnceByThePlayerUntilReset) {
    Rigidbody2D* hero = MakeWalker("Player");
    ThereAndBack(hero);
    // Two entries but one report: once reached, the checkpoint stays silent until Reset.
    ASSERT_EQ(reports, std::vector<Checkpoint*>{checkpoint});
    EXPECT_TRUE(checkpoint->IsReached());
    checkpoint->Reset();
    EXPECT_FALSE(checkpoint->IsReached());
    ThereAndBack(hero);
    EXPECT_EQ(reports.size(), 2u);
    // The checkpoint stays where it is: reaching it does not switch it off.
    EXPECT_TRUE(checkpoint->gameObject()->activeSelf());
}

TEST_F(CheckpointTest, IgnoresEverythingButThePlayer) {
    // The same path and the same body as the hero's; only the tag differs.
    ThereAndBack(MakeWalker("Enemy"));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(checkpoint->IsReached());
}

TEST_F(CheckpointTest, SpawnsADeadHeroAliveAtItsPlaceFacingRight) {
    checkpoint->transform().localPosition = {7, 3, 0};
    GameObject* o = CreateGameObject("Hero");
    o->tag = "Player";
    o->transform.localPosition = {-5, 0, 0};
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
    o->AddComponent<CharacterController>();
    auto* health = o->AddComponent<Health>();
    health->MaximumHealth = health->InitialHealth = 3;
    auto* hero = o->AddComponent<Character>();
    hero->CharacterType = Character::CharacterTypes::Player;
    // Lets the components start before the hero is turned and killed.
    Frames(2);
    // Turned left first, so that facing right afterwards is the work of SpawnPlayer and not the
    // starting state.
    hero->Face(false);
    health->Kill();
    o->SetActive(false);
    // No frame runs after this call, so the hero must be active, alive, healed and in place by the
    // time it returns.
    checkpoint->SpawnPlayer(*hero);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(health->IsDead());
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_TRUE(hero->IsFacingRight());
    EXPECT_EQ(hero->ConditionState(), Character::ConditionStates::Normal);
    EXPECT_NEAR(o->transform.position().x, 7, 1e-4f);
    EXPECT_NEAR(o->transform.position().y, 3, 1e-4f);
}

}  // namespace
