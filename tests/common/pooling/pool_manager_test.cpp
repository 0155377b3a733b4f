/*
 * Exercises the pool manager that hands out copies of a template and takes them back for reuse.
 * Pools are keyed by the template's instance id, and the first spawn creates the pool. An item
 * then cycles between in use and idle through SpawnPoolItem and EndPoolLifeCycle, while inits
 * counts how often its data was reset. The remaining tests cover items that leave this cycle:
 * adopted, forgotten, released or destroyed while idle.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/pooling/pool_control.h"
#include "common/pooling/pool_item.h"
#include "common/pooling/pool_manager.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Harlune::Common::BaseSystem::PoolingSystem;
using host::GameObject;

namespace {

/// A pool manager asset and a bullet template whose item counts its data resets.
class PoolTest : public EngineTest {
protected:
    host::Prefab Template(std::string name) {
        // The lambda sets up each copy made from the template. It captures the fixture, so the
        // copies of all templates add to the same inits counter.
        return host::Prefab(std::move(name), [this](GameObject& root) {
            auto* item = root.AddComponent<PoolItem>();
            // The item names itself as its main component, which gives ComponentMain() a known
            // pointer to compare with.
            item->componentMain = item;
            item->OnInitDataEvent.Add([this] { ++inits; });
        });
    }

    std::shared_ptr<PoolManager> pools = std::make_shared<PoolManager>();
    host::Prefab bullet = Template("Bullet");
    int inits = 0;
};

}  // namespace

TEST_F(PoolTest, FirstSpawnCreatesThePoolAndACopyAndAReturnedItemComesBackStillOff) {
    const int id = bullet.GetInstanceID();
    EXPECT_FALSE(pools->CheckExitPoolingType(id));
    EXPECT_EQ(pools->GetPoolControlByType(id), nullptr);

    PoolItem* item = pools->SpawnPoolItem(bullet, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gameObject()->name, "Bullet");
    EXPECT_EQ(item->ComponentMain(), item);
    EXPECT_TRUE(item->IsUsing());
    EXPECT_EQ(item->GroupInstanceId(), id);
    EXPECT_EQ(inits, 1);
    ASSERT_TRUE(pools->CheckExitPoolingType(id));
    // The pool exists, but its only item is in use, so there is nothing idle to hand out.
    EXPECT_FALSE(pools->GetPoolControlByType(id)->IsAvailable());

    pools->EndPoolLifeCycle(item);
    EXPECT_FALSE(item->IsUsing());
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_TRUE(pools->GetPoolControlByType(id)->IsAvailable());

    // The same pointer comes back, which shows reuse instead of a new copy.
    EXPECT_EQ(pools->SpawnPoolItem(bullet, nullptr), item);
    EXPECT_TRUE(item->IsUsing());
    // The data reset runs on each spawn, for a reused item as well as for a new one.
    EXPECT_EQ(inits, 2);
    EXPECT_FALSE(item->gameObject()->activeSelf());  // the caller switches it on
    EXPECT_FALSE(pools->GetPoolControlByType(id)->IsAvailable());
}

TEST_F(PoolTest, ReturnedItemsComeBackInTheOrderTheyWereReturned) {
    PoolItem* first = pools->SpawnPoolItem(bullet, nullptr);
    PoolItem* second = pools->SpawnPoolItem(bullet, nullptr);
    ASSERT_NE(first, second);
    // Returned in the opposite order to the spawns, so the test can tell a queue from a stack:
    // second went in first and must come out first.
    pools->EndPoolLifeCycle(second);
    pools->EndPoolLifeCycle(first);
    EXPECT_EQ(pools->SpawnPoolItem(bullet, nullptr), second);
    EXPECT_EQ(pools->SpawnPoolItem(bullet, nullptr), first);
    PoolItem* third = pools->SpawnPoolItem(bullet, nullptr);  // none idle: a new copy
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

TEST_F(PoolTest, AReusedItemMovesUnderAGivenParentAndKeepsItsParentWhenNoneIsGiven) {
    GameObject* left = host::CreateGameObject("Left");
    GameObject* right = host::CreateGameObject("Right");
    PoolItem* item = pools->SpawnPoolItem(bullet, left);
    EXPECT_EQ(item->transform().parent(), left);

    pools->EndPoolLifeCycle(item);
    ASSERT_EQ(pools->SpawnPoolItem(bullet, nullptr), item);
    // A null parent means no move, so the item stays under Left, where its first spawn put it.
    EXPECT_EQ(item->transform().parent(), left);

    pools->EndPoolLifeCycle(item);
    ASSERT_EQ(pools->SpawnPoolItem(bullet, right), item);
    EXPECT_EQ(item->transform().parent(), right);
    EXPECT_EQ(left->transform.childCount(), 0);
}

TEST_F(PoolTest, EachTemplateHasItsOwnPool) {
    host::Prefab arrow = Template("Arrow");
    PoolItem* b = pools->SpawnPoolItem(bullet, nullptr);
    pools->EndPoolLifeCycle(b);
    // The bullet pool has an idle item at this point, yet a request for an arrow must not take it.
    PoolItem* a = pools->SpawnPoolItem(arrow, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->gameObject()->name, "Arrow");
    EXPECT_EQ(a->GroupInstanceId(), arrow.GetInstanceID());
    EXPECT_TRUE(pools->GetPoolControlByType(bullet.GetInstanceID())->IsAvailable());
}

TEST_F(PoolTest, ReturningAnAdoptedItemWithoutAPoolLogsItsGroupAndLeavesItOff) {
    auto* item = host::CreateGameObject("Stray")->AddComponent<PoolItem>();
    item->OnInitDataEvent.Add([this] { ++inits; });
    // Starts the life cycle by hand with a group id that no pool has. The item counts as in use
    // and has its data reset just as after a spawn.
    item->StartLifeCycle(42);
    EXPECT_EQ(item->GroupInstanceId(), 42);
    EXPECT_TRUE(item->IsUsing());
    EXPECT_EQ(inits, 1);

    pools->EndPoolLifeCycle(item);
    // The failed lookup is only logged; the item is still ended and switched off, and no pool is
    // created for 42.
    EXPECT_EQ(log.Count(host::LogLevel::Error, "Khong tim thay poolControl voi Id = 42"), 1);
    EXPECT_FALSE(item->IsUsing());
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_FALSE(pools->CheckExitPoolingType(42));

    pools->EndPoolLifeCycle(nullptr);
    // The single line is the error for group 42, so returning null added nothing to the log.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PoolTest, ClearingForgetsIdleItemsWithoutDestroyingThem) {
    PoolItem* item = pools->SpawnPoolItem(bullet, nullptr);
    // The reference turns false once the object is destroyed, which the raw item pointer could not
    // show.
    host::Ref<GameObject> object(item->gameObject());
    pools->EndPoolLifeCycle(item);
    pools->ClearPoolControl(bullet.GetInstanceID());
    pools->ClearPoolControl(12345);  // no such group
    Frames(1);
    EXPECT_TRUE(object);
    // The pool itself survives the clearing and is merely empty, so the next spawn has to make a
    // new copy.
    EXPECT_FALSE(pools->GetPoolControlByType(bullet.GetInstanceID())->IsAvailable());
    EXPECT_NE(pools->SpawnPoolItem(bullet, nullptr), item);
}

TEST_F(PoolTest, ReleasePoolDestroysOnlyAnItemOfThatGroup) {
    PoolItem* item = pools->SpawnPoolItem(bullet, nullptr);
    host::Ref<GameObject> object(item->gameObject());
    // The id differs from the item's group by one, so the call must leave the object alone, even
    // after a full frame.
    item->ReleasePool(bullet.GetInstanceID() + 1);
    Frames(1);
    ASSERT_TRUE(object);
    item->ReleasePool(bullet.GetInstanceID());
    EXPECT_TRUE(object);  // removed at the end of the frame
    Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(PoolTest, AnIdleItemDestroyedWithItsSceneIsNotHandedOut) {
    PoolItem* item = pools->SpawnPoolItem(bullet, nullptr);
    pools->EndPoolLifeCycle(item);
    // Destroys the object behind the pool's back, as unloading a scene would, while its entry is
    // still queued.
    host::Destroy(item->gameObject());
    Frames(1);
    // The request that meets the dead entry gets null and an error, so callers have to handle a
    // null item even for a good template.
    EXPECT_EQ(pools->SpawnPoolItem(bullet, nullptr), nullptr);
    EXPECT_EQ(log.Count(host::LogLevel::Error, "destroyed while queued"), 1);
    // The dead entry is gone; the next request makes a fresh copy.
    PoolItem* fresh = pools->SpawnPoolItem(bullet, nullptr);
    ASSERT_NE(fresh, nullptr);
    // A fresh copy arrives switched on, unlike a reused item, which comes back off.
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
}

TEST_F(PoolTest, ATemplateWithoutAPoolItemGivesNothing) {
    host::Prefab plain("Plain", nullptr);
    EXPECT_EQ(pools->SpawnPoolItem(plain, nullptr), nullptr);
    EXPECT_EQ(log.Count(host::LogLevel::Error, "\"Plain\" has no PoolItem"), 1);
    // Gives the rejected copy a frame to disappear, so the root count shows that none is left in
    // the scene.
    Frames(1);
    EXPECT_EQ(host::SceneManager::GetActiveScene()->rootCount(), 0);
}
