/*
 * Exercises Health through the ways it can change: direct Damage and Kill calls, touching a damage
 * area, a stomp, and a respawn. The fixture's helpers build the cast on top of CharacterScene: a
 * character with full health, a spike strip and a walker that hurts on touch. Tests then advance
 * frames or seconds and read health, events, speed and renderers. Timing matters throughout,
 * because protection, flicker, knockback and deactivation all run on game time.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/physics/box_collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_scene.h"
#include "host/platformer/character_stomp.h"
#include "host/platformer/damage_on_touch.h"
#include "host/platformer/health.h"
#include "host/platformer/platformer_layers.h"
#include "host/platformer/points_event.h"
#include "host/render/sprite_renderer.h"

using namespace host;

namespace {

class HealthTest : public CharacterScene {
protected:
    void TearDown() override {
        // The listener captures this fixture, so it must leave the static event before the fixture
        // goes. A zero token means that ListenToPoints was not called.
        if (pointsToken) PointsEvent::Unregister(pointsToken);
        CharacterScene::TearDown();
    }
    static Health* AddHealth(Character* c, int hp) {
        auto* health = c->gameObject()->AddComponent<Health>();
        health->MaximumHealth = health->InitialHealth = hp;
        // Revive fills the current health from the values just set, so a test can deal damage
        // without running a frame first.
        health->Revive();
        return health;
    }
    /// A spike strip: a static trigger that hurts the player, from x0 to x1 just above y = 0.
    DamageOnTouch* Spikes(float x0, float x1) {
        GameObject* o = Block(x0, 0, x1 - x0, 0.5f, PlatformerLayers::Triggers, "Spikes");
        o->GetComponent<BoxCollider2D>()->isTrigger = true;
        auto* damage = o->AddComponent<DamageOnTouch>();
        // With no push, the hero stays standing in the strip, which the repeated-damage test
        // depends on. The knockback test sets its own force.
        damage->KnockbackForce = {};
        return damage;
    }
    /// A walker enemy: an AI character with Health and a touch-damage trigger child.
    Character* Walker(float x, float y = 0) {
        Character* walker = MakeCharacter(x, y, false, "Walker");
        Health* health = AddHealth(walker, 1);
        health->DeactivateOnDeath = true;
        GameObject* hurt = CreateGameObject("Hurt", walker->gameObject());
        hurt->layer = PlatformerLayers::Enemies;
        auto* box = hurt->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = {0.8f, 1.2f};
        // A box 1.2 high centred at 0.6 reaches from the walker's feet at 0 up to 1.2.
        box->offset = {0, 0.6f};
        hurt->AddComponent<DamageOnTouch>()->SetOwner(walker->gameObject());
        return walker;
    }
    void ListenToPoints() {
        pointsToken =
            PointsEvent::Register([this](PointsMethods m, int n) { points.emplace_back(m, n); });
    }

    int pointsToken = 0;
    std::vector<std::pair<PointsMethods, int>> points;
};

TEST_F(HealthTest, StayingInDamageHurtsAgainEachTimeInvulnerabilityEnds) {
    Ground();
    Character* hero = MakeCharacter(0, 0);
    Health* health = AddHealth(hero, 5);
    int hits = 0;
    health->OnHit.Add([&] { ++hits; });
    // The first hit lands almost at once and the second about 0.6 s later. A third would be due
    // near 1.2 s, so the checks at 0.1, 0.5 and 0.8 s see 4, 4 and 3.
    Spikes(-1, 1)->InvincibilityDuration = 0.6f;
    Seconds(0.1);
    EXPECT_EQ(health->CurrentHealth(), 4);
    EXPECT_TRUE(health->Invulnerable);
    Seconds(0.4);  // 0.5 s in: still protected
    EXPECT_EQ(health->CurrentHealth(), 4);
    Seconds(0.3);  // 0.8 s in: protection over while still standing in it
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_EQ(hits, 2);
}

TEST_F(HealthTest, LeavingTheAreaStopsTheDamage) {
    Ground();
    Character* hero = MakeCharacter(0, 0);
    Health* health = AddHealth(hero, 5);
    Spikes(-1, 1);
    Seconds(0.1);
    ASSERT_EQ(health->CurrentHealth(), 4);
    // This is five units beyond the strip's right edge, so any further loss would mean that damage
    // outlives the contact.
    Mover(hero)->Teleport({6, 0});
    Seconds(2);
    EXPECT_EQ(health->CurrentHealth(), 4);
}

TEST_F(HealthTest, DamageAreasKnockBackAwayFromTheirOwner) {
    const float sides[] = {-1, 1};
    for (float side : sides) {
        SCOPED_TRACE(side);
        // GoogleTest has already run SetUp once and will run TearDown once more at the end.
        // Tearing down first keeps the calls paired and gives each side a fresh scene.
        TearDown();
        SetUp();
        Ground();
        // The strip is centred on x = 0, so the hero stands on its left or right edge. Multiplying
        // by side makes a positive value mean "away from the spikes" in both passes.
        Character* hero = MakeCharacter(0.5f * side, 0);
        AddHealth(hero, 5);
        DamageOnTouch* spikes = Spikes(-0.5f, 0.5f);
        spikes->KnockbackForce = {5, 8};
        // The hero keeps walking towards the spikes for the whole pass, so the push has to win
        // against live input.
        Input().Simulate(side > 0 ? InputAction::Left : InputAction::Right, true);
        const float from = Pos(hero).x;
        Frames(3);
        EXPECT_GT(Mover(hero)->Speed().y, 0);
        EXPECT_GT(Mover(hero)->Speed().x * side, 0) << "walking towards it does not cancel it";
        Frames(9);
        EXPECT_GT((Pos(hero).x - from) * side, 0.3f);
        // Twelve frames at a steady 5 units per second would cover 1 unit, so staying under 0.6
        // shows that the push decays.
        EXPECT_LT((Pos(hero).x - from) * side, 0.6f) << "the push fades out";
        // The input is still held, so once the push is over the speed points back towards the
        // spikes.
        Seconds(0.4);
        EXPECT_LT(Mover(hero)->Speed().x * side, 0) << "control comes back";
    }
}

TEST_F(HealthTest, DeathRaisesOnDeathPointsAndDeactivatesLater) {
    Ground();
    ListenToPoints();
    Character* walker = Walker(0);
    Health* health = walker->gameObject()->GetComponent<Health>();
    health->PointsWhenDestroyed = 5;
    health->DelayBeforeDeactivation = 0.5f;
    int deaths = 0;
    health->OnDeath.Add([&] { ++deaths; });
    Frames(2);
    health->Damage(1, nullptr, 0, 0);
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(walker->ConditionState(), Character::ConditionStates::Dead);
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], std::make_pair(PointsMethods::Add, 5));
    // Both calls reach a character that is already dead and must not raise OnDeath again.
    health->Damage(1, nullptr, 0, 0);
    health->Kill();
    EXPECT_EQ(deaths, 1) << "the dead die once";
    // The two waits bracket the 0.5 s delay: still active at 0.3 s, gone at 0.6 s.
    Seconds(0.3);
    EXPECT_TRUE(walker->gameObject()->activeSelf());
    Seconds(0.3);
    EXPECT_FALSE(walker->gameObject()->activeSelf());
}

TEST_F(HealthTest, InvulnerableOrDeadTakesNoDamageAndReviveRestores) {
    Ground();
    Character* hero = MakeCharacter(0, 0);
    Health* health = AddHealth(hero, 3);
    health->Invulnerable = true;
    health->Damage(2, nullptr, 0, 0);
    EXPECT_EQ(health->CurrentHealth(), 3);
    health->Invulnerable = false;
    // Five points against three health must stop at 0 rather than go to -2.
    health->Damage(5, nullptr, 0, 0);
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(health->CurrentHealth(), 0);
    int revivals = 0;
    // Added after the helper's own Revive call, so the count covers the respawn alone.
    health->OnRevive.Add([&] { ++revivals; });
    hero->RespawnAt({3, 2}, false);
    EXPECT_FALSE(health->IsDead());
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_EQ(revivals, 1);
    EXPECT_EQ(hero->ConditionState(), Character::ConditionStates::Normal);
    EXPECT_FALSE(hero->IsFacingRight());
    EXPECT_EQ(Pos(hero).x, 3);
}

TEST_F(HealthTest, StompDefeatsTheWalkerAndBounces) {
    Ground();
    ListenToPoints();
    Character* walker = Walker(0);
    walker->gameObject()->GetComponent<Health>()->PointsWhenDestroyed = 2;
    Character* hero = MakeCharacter(0.2f, 4);
    Health* heroHealth = AddHealth(hero, 3);
    hero->gameObject()->AddComponent<CharacterStomp>();
    bool bounced = false;
    // Stops on the first frame with upward speed, so the position checks below see the moment of
    // the bounce. The limit of 60 frames ends the loop if no bounce comes.
    for (int i = 0; i < 60 && !bounced; ++i) {
        Frames(1);
        bounced = Mover(hero)->Speed().y > 0;
    }
    ASSERT_TRUE(bounced);
    EXPECT_TRUE(walker->gameObject()->GetComponent<Health>()->IsDead());
    EXPECT_GT(Pos(hero).y, 1.0f) << "bounced from the walker's head, not the ground";
    const float top = HighestOver(hero, 40);
    // The hero should peak near 3.4: the walker's head at 1.4 plus a bounce of 2.
    EXPECT_NEAR(top - 1.4f, 2, 0.3f);  // BounceHeight above the walker's head
    // Gives the hero time to come down again over the walker it defeated.
    Seconds(1);
    EXPECT_EQ(heroHealth->CurrentHealth(), 3) << "the stomped walker never hurts";
    EXPECT_EQ(points.size(), 1u);
}

TEST_F(HealthTest, WalkingIntoAWalkerHurtsInsteadOfStomping) {
    Ground();
    Character* walker = Walker(1.2f);
    Character* hero = MakeCharacter(0, 0);
    Health* heroHealth = AddHealth(hero, 3);
    hero->gameObject()->AddComponent<CharacterStomp>();
    Input().Simulate(InputAction::Right, true);
    Seconds(0.5);
    // The hero arrives from the side at ground level, so the touch must count against the hero
    // although it can stomp.
    EXPECT_FALSE(walker->gameObject()->GetComponent<Health>()->IsDead());
    EXPECT_LT(heroHealth->CurrentHealth(), 3);
}

}  // namespace

namespace {

// Sets the fields directly, without the helper's Revive, so it is the first frame that has to turn
// InitialHealth into current health.
TEST_F(HealthTest, InitialHealthSetAfterAddComponentCounts) {
    GameObject* o = CreateGameObject("Crate");
    auto* health = o->AddComponent<Health>();
    health->InitialHealth = health->MaximumHealth = 3;
    Frames(1);
    EXPECT_EQ(health->CurrentHealth(), 3);
    health->Damage(1, nullptr, 0, 0);
    EXPECT_EQ(health->CurrentHealth(), 2);
}

}  // namespace

namespace {

TEST_F(HealthTest, FlickerBlinksTheRenderersAndLeavesHiddenOnesHidden) {
    GameObject* o = CreateGameObject("Hero");
    auto* health = o->AddComponent<Health>();
    health->InitialHealth = 3;
    auto* body = CreateGameObject("Body", o)->AddComponent<SpriteRenderer>();
    auto* cape = CreateGameObject("Cape", o)->AddComponent<SpriteRenderer>();
    cape->SetEnabled(false);  // the skin has no cape
    Frames(1);
    health->Damage(1, nullptr, 0.5f, 0);
    int hiddenFrames = 0;
    // 27 frames are 0.45 s, just inside the 0.5 s flicker. The bounds on hiddenFrames leave the
    // blink rate open but demand a fair share of both hidden and visible frames.
    for (int i = 0; i < 27; ++i) {
        Frames(1);
        hiddenFrames += !body->enabled();
        ASSERT_FALSE(cape->enabled());
    }
    EXPECT_GT(hiddenFrames, 5);
    EXPECT_LT(hiddenFrames, 22);
    // This brings the total to about 0.65 s, after the flicker has ended, when each renderer must
    // be back in the state it had before the hit.
    Seconds(0.2);
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(cape->enabled());

    health->Damage(1, nullptr, 0.5f, 0);
    // Steps to a frame where the body is hidden, since deactivating on a visible frame would prove
    // nothing.
    for (int i = 0; i < 60 && body->enabled(); ++i) Frames(1);
    ASSERT_FALSE(body->enabled());
    o->SetActive(false);
    EXPECT_TRUE(body->enabled()) << "deactivated mid-flicker, it comes back visible";
}

}  // namespace
