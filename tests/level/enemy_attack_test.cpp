/*
 * Tests three kinds of attack: a bat that takes bombs from an object pool, a skeleton that swaps
 * between two weapons on request, and a knight whose weapon depends on whether it is on the ground
 * or in the air. The bat tests attach different poolers and look at the spawned object and the
 * logged messages. The other two share Arm, which puts weapon handling and two child weapons on an
 * object and returns pointers to them. The knight's fixture records each change of equipped weapon
 * through Watch, so its tests compare a sequence.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/animation/animator.h"
#include "host/engine/prefab.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_handle_weapon.h"
#include "host/platformer/multiple_object_pooler.h"
#include "host/platformer/poolable_object.h"
#include "host/platformer/simple_object_pooler.h"
#include "host/platformer/weapon.h"
#include "level/bat_bomber_attack.h"
#include "level/vonk_auto_change_style_attack.h"
#include "level/vonk_seleketon_attack.h"
#include "level_pieces.h"

using host::GameObject;
using host::LogLevel;
using namespace level_test;

namespace {

// Both messages start with the object's name, so they depend on MakeBat calling it "Bat".
const char* const kNoPool =
    "Bat : no object pooler (simple or multiple) is attached to this Projectile Weapon, it won't "
    "be able to shoot anything.";
const char* const kNotPoolable =
    "Bat is trying to spawn objects that don't have a PoolableObject component.";

host::Prefab BombPrefab(bool poolable) {
    // The flag is captured by value because the builder belongs to the prefab and can run after
    // BombPrefab has returned.
    return host::Prefab("Bomb", [poolable](GameObject& root) {
        if (poolable) root.AddComponent<host::PoolableObject>();
    });
}

class BatTest : public LevelPiecesTest {
protected:
    GameObject* MakeBat() {
        GameObject* bat = host::CreateGameObject("Bat");
        bat->transform.localPosition = {3, 4, 0};
        return bat;
    }
};

}  // namespace

TEST_F(BatTest, WithoutAPoolItWarnsOnceAndSpawnsNothing) {
    GameObject* bat = MakeBat();
    auto* attack = bat->AddComponent<BatBomberAttack>();
    Frames(3);
    EXPECT_EQ(attack->SpawnProjectile(), nullptr);
    EXPECT_EQ(attack->SpawnProjectile(), nullptr);
    EXPECT_FALSE(attack->poolInitialized());
    EXPECT_EQ(log.Count(LogLevel::Warning, kNoPool), 1);
}

TEST_F(BatTest, PrefersTheOneKindPoolOverTheSeveralKindsPool) {
    struct Case {
        const char* name;
        bool multiple;
        bool simple;
        bool simpleFirst;
    };
    const Case cases[] = {{"several kinds only", true, false, false},
                          {"one kind only", false, true, false},
                          {"both, several kinds added first", true, true, false},
                          {"both, one kind added first", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* bat = MakeBat();
        host::ObjectPooler* simple = nullptr;
        host::ObjectPooler* multiple = nullptr;
        // The order of attachment is part of the case: a lookup that merely took the first pooler
        // would fail when the several-kinds pooler is added first.
        if (c.simpleFirst) simple = bat->AddComponent<host::SimpleObjectPooler>();
        if (c.multiple) multiple = bat->AddComponent<host::MultipleObjectPooler>();
        if (c.simple && !c.simpleFirst) simple = bat->AddComponent<host::SimpleObjectPooler>();
        auto* attack = bat->AddComponent<BatBomberAttack>();
        Frames(1);
        EXPECT_TRUE(attack->poolInitialized());
        EXPECT_EQ(attack->ObjectPooler.get(), simple ? simple : multiple);
        // Destroyed at once, so this bat takes no part in the frames of the next case.
        host::DestroyNow(bat);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "no object pooler"), 0);
}

TEST_F(BatTest, SpawnsAnActiveBombAtTheSpawnPosition) {
    GameObject* bat = MakeBat();
    auto* pool = bat->AddComponent<host::SimpleObjectPooler>();
    pool->GameObjectToPool = BombPrefab(true);
    // Two objects are needed because the first bomb is still out when the second is requested.
    pool->PoolSize = 2;
    GameObject* spawn = host::CreateGameObject("SpawnPoint", bat);
    // The world spawn point is (3 + 1, 4 - 0.5) = (4, 3.5). Once the bat has moved to (-2, 1) it
    // is (-1, 0.5), so the position must be read at each spawn.
    spawn->transform.localPosition = {1, -0.5f, 0};
    auto* attack = bat->AddComponent<BatBomberAttack>();
    attack->spawnPosition = spawn;
    Frames(1);
    GameObject* bomb = attack->SpawnProjectile();
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->activeSelf());
    EXPECT_EQ(bomb->transform.position(), (host::Vector3{4, 3.5f, 0}));
    bat->transform.localPosition = {-2, 1, 0};
    GameObject* second = attack->SpawnProjectile();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, bomb) << "the first bomb is still out";
    EXPECT_EQ(second->transform.position(), (host::Vector3{-1, 0.5f, 0}));
}

TEST_F(BatTest, RefusesObjectsThatAreNotPoolable) {
    GameObject* bat = MakeBat();
    auto* pool = bat->AddComponent<host::SimpleObjectPooler>();
    pool->GameObjectToPool = BombPrefab(false);
    auto* attack = bat->AddComponent<BatBomberAttack>();
    Frames(1);
    EXPECT_EQ(attack->SpawnProjectile(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, kNotPoolable), 1);
    // The pool can still hand out an object after the refusal; finding it inactive shows that the
    // refused one was not left switched on.
    GameObject* handedOut = pool->GetPooledGameObject();
    ASSERT_NE(handedOut, nullptr);
    EXPECT_FALSE(handedOut->activeSelf()) << "nothing was spawned";
}

namespace {

/// An armed character: a Character with weapon handling and two weapons on child objects.
struct Armed {
    GameObject* object = nullptr;
    host::CharacterHandleWeapon* handle = nullptr;
    host::Weapon* first = nullptr;
    host::Weapon* second = nullptr;
};

Armed Arm(GameObject* o) {
    Armed a;
    a.object = o;
    // The object may already carry a Character, and a second one must not be added.
    if (!o->GetComponent<host::Character>()) o->AddComponent<host::Character>();
    a.handle = o->AddComponent<host::CharacterHandleWeapon>();
    // Looping over the addresses of the two fields fills them in place, and comparing the address
    // tells which name to use.
    for (host::Weapon** w : {&a.first, &a.second}) {
        GameObject* child = host::CreateGameObject(w == &a.first ? "Weapon1" : "Weapon2", o);
        *w = child->AddComponent<host::Weapon>();
        // Both weapons start inactive, so an active one later on shows that it was equipped.
        child->SetActive(false);
    }
    return a;
}

}  // namespace

TEST_F(LevelPiecesTest, SkeletonSwitchesBetweenItsTwoWeaponsAndAttacks) {
    Armed skeleton = Arm(host::CreateGameObject("Skeleton"));
    auto* attack = skeleton.object->AddComponent<Vonk_SeleketonAttack>();
    attack->characterHandleWeapon = skeleton.handle;
    attack->weapon1 = skeleton.first;
    attack->weapon2 = skeleton.second;
    std::vector<std::string> uses;
    skeleton.first->used.Add([&] { uses.push_back("1"); });
    skeleton.second->used.Add([&] { uses.push_back("2"); });
    Frames(1);

    attack->ChangeWepon1();
    EXPECT_EQ(skeleton.handle->CurrentWeapon(), skeleton.first);
    EXPECT_TRUE(skeleton.first->gameObject()->activeSelf());
    // Attack2 uses whichever weapon is equipped, not the second one: it notes "1" after
    // ChangeWepon1 and "2" after ChangeWepon2.
    attack->Attack2();
    attack->ChangeWepon2();
    EXPECT_EQ(skeleton.handle->CurrentWeapon(), skeleton.second);
    EXPECT_FALSE(skeleton.first->gameObject()->activeSelf());
    EXPECT_TRUE(skeleton.second->gameObject()->activeSelf());
    attack->Attack2();
    EXPECT_EQ(uses, (std::vector<std::string>{"1", "2"}));
}

namespace {

class StyleSwitchTest : public LevelPiecesTest {
protected:
    void SetUp() override {
        LevelPiecesTest::SetUp();
        Ground(-10, 10);
        // The walker comes first because the animator and the weapons are put on its object.
        controller = Walker("Knight", {0, 0.6f}, host::PlatformerLayers::Enemies, "Untagged");
        animator = TriggerAnimator(controller->gameObject(), {}, {"MeleeAttack"});
        knight = Arm(controller->gameObject());
        style = knight.object->AddComponent<Vonk_AutoChangeStyleAttack>();
        style->normalAttack = knight.first;
        style->airAttack = knight.second;
        // The parameter is raised here so that a switch which clears it can be noticed.
        animator->SetBool("MeleeAttack", true);
    }
    /// Steps frames, noting every change of the equipped weapon ("normal", "air", "none").
    void Watch(int frames) {
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            const host::Weapon* w = knight.handle->CurrentWeapon();
            const std::string now = w == knight.first    ? "normal"
                                    : w == knight.second ? "air"
                                                         : "none";
            // Only changes are kept: frames showing none, none, normal, normal add "none" and
            // "normal". The list survives between calls, so a later Watch does not repeat the last
            // entry.
            if (changes.empty() || changes.back() != now) changes.push_back(now);
        }
    }

    host::CharacterController* controller = nullptr;
    host::Animator* animator = nullptr;
    Armed knight;
    Vonk_AutoChangeStyleAttack* style = nullptr;
    std::vector<std::string> changes;
};

}  // namespace

TEST_F(StyleSwitchTest, TakesItsPartsFromTheSameObject) {
    // SetUp assigns none of these three and runs no frame after adding the component, so they are
    // found as soon as it is added.
    EXPECT_EQ(style->controller.get(), controller);
    EXPECT_EQ(style->handleWeapon.get(), knight.handle);
    EXPECT_EQ(style->character.get(), knight.object->GetComponent<host::Character>());
}

TEST_F(StyleSwitchTest, OnTheGroundItEquipsTheGroundAttackOnceOnly) {
    Watch(20);
    // It starts a little above the ground: nothing until the first frame on the ground.
    EXPECT_EQ(changes, (std::vector<std::string>{"none", "normal"}));
    EXPECT_FALSE(animator->GetBool("MeleeAttack"));
    // Unequip behind its back: standing still, it does not equip again.
    knight.handle->ChangeWeapon(nullptr);
    // Raised again as a probe: another equip would clear it, so finding it still true shows that
    // none took place.
    animator->SetBool("MeleeAttack", true);
    Watch(60);
    EXPECT_EQ(knight.handle->CurrentWeapon(), nullptr);
    EXPECT_TRUE(animator->GetBool("MeleeAttack"));
}

TEST_F(StyleSwitchTest, SwitchesOncePerTakeOffAndOncePerLanding) {
    Watch(20);
    for (int jump = 0; jump < 2; ++jump) {
        // Ninety frames must take in the whole jump, since each round is expected to add both
        // "air" and "normal".
        controller->SetVerticalForce(12);
        Watch(90);
    }
    EXPECT_EQ(changes,
              (std::vector<std::string>{"none", "normal", "air", "normal", "air", "normal"}));
    // The flags do not tell where the knight is: after landing, with the normal weapon equipped,
    // isAir is true and isNormal is false. They fit the switch that can come next.
    EXPECT_TRUE(style->isAir);
    EXPECT_FALSE(style->isNormal);
}
