/*
 * Tests weapons from the trigger pull to the hit. A hero carries a CharacterHandleWeapon, which
 * equips a weapon object, activates it and passes ShootStart on to it. Melee tests cover the hit
 * area, the cooldown between uses and the buffer that keeps a late press. Projectile tests add a
 * one-shot pool and follow the shot until an enemy, a wall or its lifetime sends it back. The
 * weapon is equipped during the first frame, so tests run at least one before using it.
 */
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/time.h"
#include "host/physics/box_collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_handle_weapon.h"
#include "host/platformer/character_scene.h"
#include "host/platformer/damage_on_touch.h"
#include "host/platformer/health.h"
#include "host/platformer/melee_weapon.h"
#include "host/platformer/object_pooler.h"
#include "host/platformer/platformer_layers.h"
#include "host/platformer/projectile.h"
#include "host/platformer/projectile_weapon.h"

using namespace host;

namespace {

/// A pool of one ready-made object.
class OnePool : public ObjectPooler {
public:
    GameObject* shot = nullptr;
    GameObject* GetPooledGameObject() override {
        // Offers the shot only while it is inactive, so one can be in flight at a time and a
        // request during the flight gets null.
        return shot && !shot->activeSelf() ? shot : nullptr;
    }
};

class WeaponTest : public CharacterScene {
protected:
    Character* Target(float x, const std::string& name) {
        Character* c = MakeCharacter(x, 0, false, name);
        auto* health = c->gameObject()->AddComponent<Health>();
        // One point of health, so that a single hit of any strength shows up as death.
        health->InitialHealth = health->MaximumHealth = 1;
        health->Revive();
        return c;
    }
    // Needs a Health on the character, as Target provides.
    static bool Dead(Character* c) { return c->gameObject()->GetComponent<Health>()->IsDead(); }
    /// The player hero with a handle-weapon ability and the weapon W on an inactive child.
    template <class W>
    W* ArmedHero(Character*& hero) {
        hero = MakeCharacter(0, 0);
        GameObject* held = CreateGameObject("Weapon", hero->gameObject());
        // Starts inactive, so that a test can see the handle activate it on equipping.
        held->SetActive(false);
        W* weapon = held->AddComponent<W>();
        auto* handle = hero->gameObject()->AddComponent<CharacterHandleWeapon>();
        handle->InitialWeapon = weapon;
        return weapon;
    }
};

TEST_F(WeaponTest, MeleeSwingHitsOnlyWhatIsInFront) {
    Ground();
    Character* front = Target(1.2f, "Front");
    Character* back = Target(-1.2f, "Back");
    Character* hero = nullptr;
    MeleeWeapon* sword = ArmedHero<MeleeWeapon>(hero);
    Frames(2);
    auto* handle = hero->FindAbility<CharacterHandleWeapon>();
    ASSERT_EQ(handle->CurrentWeapon(), sword);
    EXPECT_TRUE(sword->gameObject()->activeSelf());
    EXPECT_EQ(sword->Owner(), hero);

    // The first swing goes through the input and the second calls ShootStart directly, so both
    // ways of attacking are used.
    Input().Simulate(InputAction::Attack, true);
    Seconds(0.3);
    Input().Simulate(InputAction::Attack, false);
    EXPECT_TRUE(Dead(front));
    EXPECT_FALSE(Dead(back));
    EXPECT_FALSE(sword->AreaActive()) << "the area is gone after ActiveDuration";

    hero->Face(false);
    // About 0.5 s have passed since the first swing began, which is beyond the 0.4 s cooldown, so
    // the next ShootStart is free to swing.
    Seconds(0.2);
    handle->ShootStart();
    Seconds(0.3);
    EXPECT_TRUE(Dead(back));
}

TEST_F(WeaponTest, CooldownLimitsUses) {
    Ground();
    Character* hero = nullptr;
    MeleeWeapon* sword = ArmedHero<MeleeWeapon>(hero);
    int uses = 0;
    sword->used.Add([&] { ++uses; });
    Frames(1);
    auto* handle = hero->FindAbility<CharacterHandleWeapon>();
    for (int i = 0; i < 30; ++i) {  // half a second of trying every frame
        handle->ShootStart();
        Frames(1);
    }
    // A third use would be due at 0.8 s, after the loop has ended at 0.5 s.
    EXPECT_EQ(uses, 2);  // at 0 and after TimeBetweenUses = 0.4
}

// A press late in the cooldown swings when it ends; an earlier one is still dropped, and a
// kept press dies with its owner's ability to act.
TEST_F(WeaponTest, PressLateInTheCooldownSwingsWhenItEnds) {
    struct Case {
        const char* what;
        double secondPress;  // seconds after the first swing
        bool frozenMeanwhile;
        bool swingsAgain;
    };
    const Case cases[] = {
        {"too early: dropped", 0.15, false, false},
        {"inside the window", 0.25, false, true},
        {"just before ready", 0.38, false, true},
        {"owner frozen before the end", 0.25, true, false},
    };
    Ground();
    Character* hero = nullptr;
    MeleeWeapon* sword = ArmedHero<MeleeWeapon>(hero);
    sword->TimeBetweenUses = 0.4f;
    // With a cooldown of 0.4 s and a buffer of 0.2 s, a press is kept from 0.2 s after the swing
    // onwards. Of the cases, 0.15 falls before that point, 0.25 and 0.38 after it.
    sword->BufferTime = 0.2f;
    std::vector<double> at;
    sword->used.Add([&] { at.push_back(Time::time); });
    Frames(1);
    auto* handle = hero->FindAbility<CharacterHandleWeapon>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes a freeze left by an earlier case, then waits out any cooldown so that each case
        // begins with a ready weapon.
        hero->UnFreeze();
        Seconds(1);  // ready again
        at.clear();
        handle->ShootStart();
        ASSERT_EQ(at.size(), 1u);
        Seconds(c.secondPress);
        handle->ShootStart();
        EXPECT_EQ(at.size(), 1u) << "nothing swings inside the cooldown";
        EXPECT_EQ(sword->UseBuffered(), c.secondPress >= 0.2);
        // The press is already kept at this point; freezing before the cooldown ends must cancel
        // it, not merely delay it.
        if (c.frozenMeanwhile) hero->Freeze();
        // Runs well past the end of the cooldown in every case: even the earliest press at 0.15 s
        // is followed until 0.75 s.
        Seconds(0.6);
        ASSERT_EQ(at.size(), c.swingsAgain ? 2u : 1u);
        if (c.swingsAgain) {
            // The tolerance is one and a half frames at 60 frames per second, or 0.025 s.
            EXPECT_NEAR(at[1] - at[0], 0.4, 1.5 / 60) << "fires as the cooldown ends";
        }
        EXPECT_FALSE(sword->UseBuffered());
    }
}

TEST_F(WeaponTest, UnequippingDropsAKeptPress) {
    Ground();
    Character* hero = nullptr;
    MeleeWeapon* sword = ArmedHero<MeleeWeapon>(hero);
    sword->BufferTime = 0.2f;
    int uses = 0;
    sword->used.Add([&] { ++uses; });
    Frames(1);
    auto* handle = hero->FindAbility<CharacterHandleWeapon>();
    handle->ShootStart();
    // At 0.3 s the weapon is in the last 0.2 s of its cooldown, so the second press is kept rather
    // than dropped.
    Seconds(0.3);
    handle->ShootStart();
    ASSERT_TRUE(sword->UseBuffered());
    handle->ChangeWeapon(nullptr);
    // The same weapon comes back before the wait, so a press that survived unequipping would fire
    // and make uses 2.
    handle->ChangeWeapon(sword);
    Seconds(0.5);
    EXPECT_EQ(uses, 1);
}

TEST_F(WeaponTest, ChangeWeaponSwapsTheActiveObject) {
    Ground();
    Character* hero = nullptr;
    MeleeWeapon* sword = ArmedHero<MeleeWeapon>(hero);
    GameObject* other = CreateGameObject("Bow", hero->gameObject());
    other->SetActive(false);
    auto* bow = other->AddComponent<ProjectileWeapon>();
    Frames(1);
    auto* handle = hero->FindAbility<CharacterHandleWeapon>();
    // Equipping the bow must also put the sword away: the old object goes inactive, the new one
    // active, and the new weapon learns its owner.
    handle->ChangeWeapon(bow, "bow");
    EXPECT_EQ(handle->CurrentWeapon(), bow);
    EXPECT_EQ(handle->CurrentWeaponID(), "bow");
    EXPECT_FALSE(sword->gameObject()->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    EXPECT_EQ(bow->Owner(), hero);
    handle->ChangeWeapon(nullptr);
    EXPECT_FALSE(other->activeSelf());
    handle->ShootStart();  // nothing equipped: no-op
}

class ProjectileTest : public WeaponTest {
protected:
    /// A hero with a projectile weapon whose pool holds one shot.
    ProjectileWeapon* Thrower(Character*& hero, Projectile*& projectile) {
        ProjectileWeapon* weapon = ArmedHero<ProjectileWeapon>(hero);
        // Created without a parent, so the shot's flight is not tied to the hero's movement.
        GameObject* shot = CreateGameObject("Shot");
        shot->layer = PlatformerLayers::Projectiles;
        // Inactive is what OnePool takes as ready to hand out.
        shot->SetActive(false);
        auto* box = shot->AddComponent<BoxCollider2D>();
        box->size = {0.3f, 0.3f};
        box->isTrigger = true;
        projectile = shot->AddComponent<Projectile>();
        // Two masks are involved: HitMask decides what ends the flight, and TargetLayerMask what
        // gets hurt. Enemies are added with |= to keep the layers HitMask already has, which the
        // wall test relies on.
        projectile->HitMask |= PlatformerLayers::Bit(PlatformerLayers::Enemies);
        shot->AddComponent<DamageOnTouch>()->TargetLayerMask =
            PlatformerLayers::Bit(PlatformerLayers::Enemies);
        weapon->gameObject()->AddComponent<OnePool>()->shot = shot;
        return weapon;
    }
};

TEST_F(ProjectileTest, FlyingShotHurtsTheFirstEnemyAndReturnsToThePool) {
    Ground();
    Character* enemy = Target(4, "Enemy");
    Character* hero = nullptr;
    Projectile* shot = nullptr;
    ProjectileWeapon* weapon = Thrower(hero, shot);
    Frames(1);
    hero->FindAbility<CharacterHandleWeapon>()->ShootStart();
    ASSERT_EQ(weapon->LastSpawned(), shot->gameObject());
    EXPECT_TRUE(shot->gameObject()->activeSelf());
    // The hero stands at x = 0 facing right, so the shot's x must equal the offset itself.
    EXPECT_NEAR(shot->transform().position().x, weapon->SpawnOffset.x, 1e-4f);
    Seconds(1);
    EXPECT_TRUE(Dead(enemy));
    EXPECT_FALSE(shot->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, ShotsStopAtWallsAndExpire) {
    Ground();
    Block(-3, 0, 1, 3);  // a wall on the left
    Character* hero = nullptr;
    Projectile* shot = nullptr;
    Thrower(hero, shot);
    // Turned before the shot is fired, as the direction is taken from the owner's facing.
    hero->Face(false);
    Frames(1);
    hero->FindAbility<CharacterHandleWeapon>()->ShootStart();
    EXPECT_LT(shot->Direction.x, 0) << "thrown the way the owner faces";
    Seconds(0.5);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    // The wall covers x from -3 to -2, so the shot may not get deeper than its middle.
    EXPECT_GT(shot->transform().position().x, -2.5f);

    // Facing away from the wall leaves the lifetime as the only thing to end this flight. The
    // checks at 0.4 and 0.6 s bracket its 0.5 s.
    hero->Face(true);
    shot->LifeTime = 0.5f;
    // Lets the weapon's cooldown pass before it is fired again.
    Seconds(0.5);
    hero->FindAbility<CharacterHandleWeapon>()->ShootStart();
    Seconds(0.4);
    EXPECT_TRUE(shot->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
}

}  // namespace
