/*
 * Tests object pools: how they fill, whom they hand out and when an object becomes free again. An
 * object's active state is the thread through all of it: pooled copies wait inactive, a user
 * activates one to take it, and deactivation by Destroy() or an expired LifeTime makes it
 * available once more. SimpleObjectPooler copies one prefab, while MultipleObjectPooler chooses
 * among several, in turn or at random.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene_manager.h"
#include "host/platformer/multiple_object_pooler.h"
#include "host/platformer/poolable_object.h"
#include "host/platformer/simple_object_pooler.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

// The builder runs later, each time a copy is made, so it holds lifeTime by value.
Prefab Bullet(float lifeTime = 0) {
    return Prefab("Bullet", [lifeTime](GameObject& root) {
        root.AddComponent<PoolableObject>()->LifeTime = lifeTime;
    });
}

class PoolTest : public EngineTest {
protected:
    // Only configures the pool. The copies are made on the first frame or the first request,
    // whichever comes first, so the fields can still be set after AddComponent.
    SimpleObjectPooler* MakePool(int size, bool canExpand, float lifeTime = 0) {
        GameObject* owner = CreateGameObject("Gun");
        auto* pool = owner->AddComponent<SimpleObjectPooler>();
        pool->GameObjectToPool = Bullet(lifeTime);
        pool->PoolSize = size;
        pool->PoolCanExpand = canExpand;
        return pool;
    }
    /// Takes an object from the pool and puts it in use.
    static GameObject* Take(ObjectPooler* pool) {
        // The pooler returns an inactive object, or null when none is free. Until it is activated
        // it still counts as free, so a second request could return the same one.
        GameObject* o = pool->GetPooledGameObject();
        if (o) o->SetActive(true);
        return o;
    }
};

TEST_F(PoolTest, FillsAtStartWithInactiveCopiesUnderItsPoolObject) {
    SimpleObjectPooler* pool = MakePool(3, false);
    Frames(1);
    ASSERT_EQ(pool->Count(), 3);
    GameObject* room = SceneManager::GetActiveScene()->FindRoot("[Pool] Bullet");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->transform.childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(room->transform.GetChild(i)->activeSelf());
        EXPECT_EQ(room->transform.GetChild(i)->name, "Bullet");
    }
}

TEST_F(PoolTest, HandsOutOnlyFreeObjectsAndGrowsOnlyWhenAllowed) {
    for (bool canExpand : {false, true}) {
        SCOPED_TRACE(canExpand ? "expanding" : "fixed");
        SimpleObjectPooler* pool = MakePool(2, canExpand);
        Frames(1);
        std::set<GameObject*> inUse{Take(pool), Take(pool)};
        EXPECT_EQ(inUse.size(), 2u);
        // A set of one object and one null would also have size 2, so null is ruled out
        // separately.
        EXPECT_FALSE(inUse.contains(nullptr));
        GameObject* third = Take(pool);
        if (canExpand) {
            ASSERT_NE(third, nullptr);
            EXPECT_FALSE(inUse.contains(third));
            EXPECT_EQ(pool->Count(), 3);
            // The extra copy must join the others under the same parent.
            EXPECT_EQ(third->transform.parent(), (*inUse.begin())->transform.parent());
        } else {
            EXPECT_EQ(third, nullptr);
            EXPECT_EQ(pool->Count(), 2);
        }
        // One back in the pool is the next one out; nothing new is made.
        GameObject* back = *inUse.begin();
        back->GetComponent<PoolableObject>()->Destroy();
        EXPECT_FALSE(back->activeSelf());
        EXPECT_EQ(Take(pool), back);
        EXPECT_EQ(pool->Count(), canExpand ? 3 : 2);
        DestroyNow(pool->gameObject());
        // The copies live under a parent of their own, not under the pool's owner. Both must go,
        // or the next pass would start with the old copies still in the scene.
        DestroyNow(back->transform.parent());
    }
}

TEST_F(PoolTest, AskingBeforeStartFillsThePoolFirst) {
    SimpleObjectPooler* pool = MakePool(4, false);
    // No frame has run yet, so this request itself has to create all four copies.
    EXPECT_NE(Take(pool), nullptr);
    EXPECT_EQ(pool->Count(), 4);
    Frames(1);  // Start must not fill a second time
    EXPECT_EQ(pool->Count(), 4);
}

TEST_F(PoolTest, LifeTimeReturnsTheObjectToThePoolForReuse) {
    SimpleObjectPooler* pool = MakePool(1, false, 0.5f);
    Frames(1);
    int spawns = 0;
    GameObject* first = pool->GetPooledGameObject();
    // Subscribed while the object is still inactive, so the first activation is counted as well.
    first->GetComponent<PoolableObject>()->OnSpawnComplete.Add([&spawns] { ++spawns; });
    first->SetActive(true);
    EXPECT_EQ(spawns, 1);
    Seconds(0.4);
    EXPECT_TRUE(first->activeSelf());
    // The single copy is out and the pool may not grow, so there is nothing to give.
    EXPECT_EQ(pool->GetPooledGameObject(), nullptr);
    Seconds(0.2);
    EXPECT_FALSE(first->activeSelf());
    // A fresh activation gets the whole lifetime again.
    EXPECT_EQ(Take(pool), first);
    EXPECT_EQ(spawns, 2);
    Seconds(0.4);
    EXPECT_TRUE(first->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(first->activeSelf());
}

// A LifeTime of 0 means no limit: the object is still out after five seconds.
TEST_F(PoolTest, ZeroLifeTimeStaysOut) {
    SimpleObjectPooler* pool = MakePool(1, false, 0);
    Frames(1);
    GameObject* o = Take(pool);
    Seconds(5);
    EXPECT_TRUE(o->activeSelf());
}

TEST_F(PoolTest, MultiplePoolerPicksKindsInTurnAndFallsBackWhenOneIsExhausted) {
    GameObject* owner = CreateGameObject("Spawner");
    auto* pool = owner->AddComponent<MultipleObjectPooler>();
    pool->Pool = {Prefab("Red", [](GameObject&) {}), Prefab("Blue", [](GameObject&) {})};
    pool->PoolSize = 1;
    pool->PoolCanExpand = false;
    Frames(1);
    EXPECT_EQ(pool->Count(), 2);
    std::vector<std::string> names;
    // Each kind has one copy. The first two requests take Red and Blue; the third finds both in
    // use and gets null, recorded as "none".
    for (int i = 0; i < 3; ++i) {
        GameObject* o = Take(pool);
        names.push_back(o ? o->name : "none");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Blue", "none"}));
    // With several prefabs the parent is named after the owner, not after a prefab.
    ASSERT_NE(SceneManager::GetActiveScene()->FindRoot("[Pool] Spawner"), nullptr);
}

TEST_F(PoolTest, MultiplePoolerRandomPickRepeatsForTheSameSeed) {
    auto picks = [](unsigned seed) {
        GameObject* owner = CreateGameObject("Spawner");
        auto* pool = owner->AddComponent<MultipleObjectPooler>();
        pool->Pool = {Prefab("A", [](GameObject&) {}), Prefab("B", [](GameObject&) {}),
                      Prefab("C", [](GameObject&) {})};
        pool->PickMode = MultipleObjectPooler::PickModes::Random;
        pool->RandomSeed = seed;
        std::string seen;
        for (int i = 0; i < 12; ++i) {
            // The objects are never activated, so no kind runs out and the sequence depends on the
            // random choice alone.
            GameObject* o = pool->GetPooledGameObject();
            seen += o->name;
        }
        return seen;
    };
    const std::string once = picks(7);
    EXPECT_EQ(picks(7), once);
    // find_first_not_of gives npos when all twelve letters equal the first, so this rejects a
    // "random" pick that never varies.
    EXPECT_NE(once.find_first_not_of(once[0]), std::string::npos) << "always the same kind";
}

}  // namespace
