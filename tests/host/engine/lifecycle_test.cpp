/*
 * These tests check when behaviour hooks run, how activation, destruction and exceptions affect
 * them, and how transforms and object paths resolve. Recorder components append strings such as
 * "r.Update" to one shared list; a test changes the scene, calls Frames(n) to run n frames, and
 * compares the list with the calls it expects, in order. The fixture empties the list during
 * set-up, and some tests empty it again midway so that only the calls after a change are compared.
 * The expected lists are exact, so an extra hook call fails a test just as a missing one does.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

// Shared by all recorders and not owned by the fixture, so it outlives a single test and has to be
// emptied explicitly.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    std::string id;
    // AddComponent passes its arguments on to this constructor, so AddComponent<Recorder>("c")
    // logs "c.Awake" and so on. Without an argument the entries start with "r.".
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Throws on each Update it gets, so the number of error lines shows how many frames still called
// it.
class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so whatever was recorded up to here, by an earlier test
        // included, is gone before the test body runs.
        g_calls.clear();
    }
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderOnAnActiveObject) {
    GameObject* o = CreateGameObject("o");
    o->AddComponent<Recorder>();
    // Compared before any frame has run: Awake and OnEnable happen inside AddComponent, while
    // Start waits for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivationAndEnablesEveryTime) {
    GameObject* o = CreateGameObject("o");
    // Switched off before the component is added; the other way round, Awake and OnEnable would
    // already have run.
    o->SetActive(false);
    o->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
    // The three switches give Awake and OnEnable, then OnDisable, then OnEnable alone, since Awake
    // runs once per component. No frame follows them, so no Start is expected.
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    GameObject* parent = CreateGameObject("p");
    GameObject* child = CreateGameObject("c", parent);
    child->AddComponent<Recorder>("c");
    // Drops c.Awake and c.OnEnable, leaving only what the parent's deactivation causes.
    g_calls.clear();
    parent->SetActive(false);
    // The child's own flag stays true while its effective state turns false. Keeping the two apart
    // lets the child come back with its parent unless it was switched off itself.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndRefsTurnAbsent) {
    GameObject* o = CreateGameObject("o");
    auto* r = o->AddComponent<Recorder>();
    // The refs are the only handles that may be tested after the frame; the raw pointers o and r
    // dangle once the object is gone.
    Ref<Recorder> ref(r);
    Ref<GameObject> objectRef(o);
    // This only marks the object. OnDisable and OnDestroy are in the list by the end of the next
    // frame, in that order.
    Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    // Marked before its first frame: it never starts or updates.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    // The thrower is created first and so comes before "good" in the update order: the good
    // recorder is reached only if the exception is caught for each hook call and not around the
    // whole pass.
    CreateGameObject("bad")->AddComponent<Thrower>();
    CreateGameObject("good")->AddComponent<Recorder>();
    Frames(2);
    // Two frames give two error lines, so a behaviour that threw stays enabled and is called again
    // in the next frame.
    EXPECT_EQ(log.Count(LogLevel::Error, "Update on \"bad\" threw: boom"), 2);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 2);
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdates) {
    auto* r = CreateGameObject("o")->AddComponent<Recorder>();
    Frames(1);
    r->SetEnabled(false);
    // Cleared after the switch, so an OnDisable recorded by SetEnabled does not count. The list
    // then stays empty only if neither Update nor LateUpdate runs.
    g_calls.clear();
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, TransformComposesParentPlacement) {
    GameObject* parent = CreateGameObject("p");
    // The parent's scale applies first, then its rotation, then its position: the child's (1, 0,
    // 0) becomes (2, 0, 0), turns by 90 degrees to (0, 2, 0), and moves to (10, 2, 0).
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localRotationZ = 90;
    parent->transform.localScale = {2, 2, 1};
    GameObject* child = CreateGameObject("c", parent);
    child->transform.localPosition = {1, 0, 0};
    const Vector3 p = child->transform.position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // Setting a world position undoes those steps in reverse: (10, 4, 0) less the parent's
    // position is (0, 4, 0), turned back it is (4, 0, 0), and divided by the scale it is (2, 0,
    // 0).
    child->transform.SetPosition({10, 4, 0});
    EXPECT_NEAR(child->transform.localPosition.x, 2, 1e-4);
    EXPECT_NEAR(child->transform.localPosition.y, 0, 1e-4);
}

TEST_F(LifecycleTest, FindObjectByPathWalksNames) {
    GameObject* canvas = CreateGameObject("Canvas");
    GameObject* bar = CreateGameObject("TopBar", canvas);
    GameObject* coin = CreateGameObject("TxtCoin", bar);
    // The path starts at a root object and names one child per step. A step that matches no child
    // gives null, not the last object that was found.
    EXPECT_EQ(FindObjectByPath("Canvas/TopBar/TxtCoin"), coin);
    EXPECT_EQ(FindObjectByPath("Canvas/Missing"), nullptr);
}

namespace {

/// Turns another object on in its Update: that object's LateUpdate comes the same frame.
class Waker : public Behaviour {
public:
    GameObject* sleeper = nullptr;
    void Update() override {
        // Acts once: the pointer is cleared after use, so later frames leave the other object
        // alone, and a Waker without a sleeper does nothing.
        if (sleeper) sleeper->SetActive(true);
        sleeper = nullptr;
    }
};

/// The objects whose Recorder updated in the last frame, in order.
std::vector<std::string> UpdatedInOrder(const char* hook = ".Update") {
    // The dot in the hook name matters: "a.LateUpdate" ends in "Update" but not in ".Update", so
    // the two passes do not mix. For "a2.Update" the id kept is "a2". Ids are not merged, so a
    // recorder updated twice would show up twice.
    std::vector<std::string> ids;
    for (const std::string& call : g_calls)
        if (call.ends_with(hook))
            ids.push_back(call.substr(0, call.size() - std::string(hook).size()));
    return ids;
}

}  // namespace

// Frames keep walking exactly what the scenes hold, in their order, after each kind of
// change between frames or by a hook in the middle of one.
TEST_F(LifecycleTest, EveryChangeToTheScenesReachesTheNextUpdatePass) {
    GameObject* a = CreateGameObject("a");
    GameObject* b = CreateGameObject("b");
    a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    GameObject* c = nullptr;
    // A change and the update order it must lead to. The steps build on each other, so one that is
    // moved, added or removed alters what the later ones expect.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> updated;
    };
    // The expected order is depth first: an object's components in the order they were added, then
    // its children, then the next root. When c moves to the root it takes its child b along, which
    // is why b still follows c there, and why destroying c leaves only a.
    const Step steps[] = {
        {"nothing changes", [] {}, {"a", "b"}},
        {"b moves first", [&] { b->transform.SetSiblingIndex(0); }, {"b", "a"}},
        {"a is turned off", [&] { a->SetActive(false); }, {"b"}},
        {"and on again", [&] { a->SetActive(true); }, {"b", "a"}},
        {"a child of a is made",
         [&] {
             // Kept in a variable outside the table because later steps move and destroy this
             // object.
             c = CreateGameObject("c", a);
             c->AddComponent<Recorder>("c");
         },
         {"b", "a", "c"}},
        {"b goes under c", [&] { b->transform.SetParent(c); }, {"a", "c", "b"}},
        {"a second recorder on a", [&] { a->AddComponent<Recorder>("a2"); }, {"a", "a2", "c", "b"}},
        {"c leaves for the root, last",
         [&] { c->transform.SetParent(nullptr); },
         {"a", "a2", "c", "b"}},
        {"a moves last", [&] { a->transform.SetAsLastSibling(); }, {"c", "b", "a", "a2"}},
        {"a's second recorder goes",
         [&] { DestroyNow(a->components()[1].get()); },
         {"c", "b", "a"}},
        {"c and b with it are destroyed", [&] { DestroyNow(c); }, {"a"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Two frames per step: the first lets new recorders start, and only the second is
        // compared, after the list has been emptied.
        Frames(1);  // new recorders start here
        g_calls.clear();
        Frames(1);
        EXPECT_EQ(UpdatedInOrder(), step.updated);
    }
    // Turned on by a hook of this frame's Update: its LateUpdate follows in the same frame.
    b = CreateGameObject("b");
    b->AddComponent<Recorder>("b");
    // This frame lets b start while it is active, and the one after SetActive(false) runs without
    // it. What follows therefore tests an object joining a frame already under way, not a first
    // start.
    Frames(1);
    b->SetActive(false);
    Frames(1);
    // The Waker sits on a, which updates while b is still off. The LateUpdate pass must therefore
    // see the scene as it is after Update and not a list fixed when the frame began.
    a->AddComponent<Waker>()->sleeper = b;
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(UpdatedInOrder(".LateUpdate"), (std::vector<std::string>{"a", "b"}));
}
