/*
 * These tests cover making objects from a Prefab, which pairs a name with an optional builder
 * function that fills in the new root object. They check where a copy is placed, which identity
 * templates and their copies share, and what remains when a builder throws. The Wired component
 * records its settings as it wakes, which shows that Awake and OnEnable wait until the builder has
 * returned and the copy is active under its parent.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene_manager.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

/// Records what its hooks saw, to show when the copy woke up relative to its wiring.
class Wired : public Behaviour {
public:
    // The text that Awake records tells the two orders apart: "unset" if the component woke before
    // the builder set it, "set" if after.
    std::string setting = "unset";
    // Has to be assigned before the component wakes, since both hooks use it without a null check.
    std::vector<std::string>* seen = nullptr;
    void Awake() override { seen->push_back("Awake " + setting); }
    void OnEnable() override { seen->push_back("OnEnable " + setting); }
};

using PrefabTest = EngineTest;

}  // namespace

TEST_F(PrefabTest, CopiesAreNamedLikeTheTemplateAndGoUnderTheParentOrIntoTheCurrentScene) {
    // Counts builder runs: one per Instantiate call and none for creating the Prefab, so two
    // copies give 2.
    int built = 0;
    Prefab coin("Coin", [&](GameObject& root) {
        ++built;
        root.tag = "Pickup";
        CreateGameObject("Sparkle", &root);
    });
    GameObject* parent = CreateGameObject("Coins");
    // Takes index 0 under the parent, so that finding the copy at index 1 shows it was added after
    // the existing children.
    CreateGameObject("First", parent);

    GameObject* child = Instantiate(coin, parent);
    GameObject* root = Instantiate(coin, nullptr);

    EXPECT_EQ(built, 2);
    EXPECT_EQ(child->name, "Coin");
    EXPECT_EQ(child->tag, "Pickup");
    EXPECT_EQ(child->transform.parent(), parent);
    ASSERT_EQ(parent->transform.childCount(), 2);
    EXPECT_EQ(parent->transform.GetChild(1), child);
    ASSERT_NE(child->transform.Find("Sparkle"), nullptr);
    EXPECT_TRUE(child->activeInHierarchy());

    Scene* scene = SceneManager::GetActiveScene();
    EXPECT_EQ(root->transform.parent(), nullptr);
    EXPECT_EQ(root->scene(), scene);
    // Only the two roots made here: nothing used while building is left behind.
    ASSERT_EQ(scene->rootCount(), 2);
    // "Coins" is root 0 and the copy made without a parent is root 1; the other copy hangs under
    // "Coins" and is not a root.
    EXPECT_EQ(scene->GetRoot(1), root);
    EXPECT_NE(child, root);
}

TEST_F(PrefabTest, TemplatesHaveTheirOwnIdsWhichCopiesOfTheTemplateShare) {
    Prefab a("A", nullptr);
    Prefab b("B", nullptr);
    // Copying the Prefab value keeps its id, so both values count as one template. A template made
    // separately gets another id, which must also differ from those of ordinary objects.
    const Prefab sameAsA = a;
    GameObject* object = CreateGameObject("Object");
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    EXPECT_NE(a.GetInstanceID(), object->GetInstanceID());
    EXPECT_EQ(sameAsA.GetInstanceID(), a.GetInstanceID());
    EXPECT_EQ(Instantiate(a, nullptr)->name, "A");  // a template without a builder
}

TEST_F(PrefabTest, ComponentsWakeOnlyAfterTheBuilderHasWiredThem) {
    std::vector<std::string> seen;
    Prefab prefab("Wired", [&](GameObject& root) {
        // On an active object this call would run Awake at once, with seen still null. While a
        // prefab is being built the wake-up is held back, which lets the builder fill in the
        // fields afterwards.
        auto* wired = root.AddComponent<Wired>();
        wired->seen = &seen;
        wired->setting = "set";
    });
    Instantiate(prefab, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"Awake set", "OnEnable set"}));
}

TEST_F(PrefabTest, ACopySwitchedOffByItsBuilderOrPlacedUnderAnInactiveParentStaysAsleep) {
    std::vector<std::string> seen;
    // Sets only seen, so the components made here keep the setting "unset". Both prefabs below
    // write to the same list.
    auto wire = [&](GameObject& root) { root.AddComponent<Wired>()->seen = &seen; };
    Prefab off("Off", [&](GameObject& root) {
        wire(root);
        root.SetActive(false);
    });
    Prefab plain("Plain", wire);
    GameObject* hidden = CreateGameObject("Hidden");
    hidden->SetActive(false);

    GameObject* a = Instantiate(off, nullptr);
    GameObject* b = Instantiate(plain, hidden);
    // The two copies sleep for different reasons: a has its own flag off, while b has its own flag
    // on under an inactive parent.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(seen.empty());

    hidden->SetActive(true);
    // Two entries and not four: activating the parent wakes b, while a stays off because nothing
    // has switched it on.
    EXPECT_EQ(seen, (std::vector<std::string>{"Awake unset", "OnEnable unset"}));
}

TEST_F(PrefabTest, ABuilderThatThrowsIsLoggedAndThePartCopyIsStillPlaced) {
    // The child is made before the exception, so finding "Done" later shows that finished work is
    // kept and not rolled back.
    Prefab broken("Broken", [](GameObject& root) {
        CreateGameObject("Done", &root);
        throw std::runtime_error("missing art");
    });
    GameObject* copy = Instantiate(broken, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "missing art"), 1);
    EXPECT_EQ(copy->transform.parent(), nullptr);
    EXPECT_NE(copy->transform.Find("Done"), nullptr);
    // The copy is the one root in the scene, so the failed build left no other root object there.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
}
