/*
 * Checks the enter, exit and collision hooks that physics contacts send to behaviours, and the
 * layer rules that decide which colliders meet. Tests build small scenes from boxes, attach
 * recorders that append to the fixture's events list, step the engine, then compare the list or
 * count entries in it. Where whole lists are compared the order matters: of each touching pair,
 * the object created first is notified first. Several tests destroy, create or switch objects from
 * inside a hook, so they also pin down what dispatch must withstand while it is running.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/physics/layer_mask.h"
#include "host/physics/physics2d.h"
#include "host/physics/physics_scene.h"
#include "host/physics/rigidbody2d.h"
#include "support/engine_fixture.h"

using namespace host;
using namespace physics_test;

namespace {

/// Runs an action from its object's enter hooks.
class OnEnter : public Behaviour {
public:
    // May be empty: both hooks check it first, so a test can clear it with nullptr to stop the
    // reaction while the component stays attached.
    std::function<void(OnEnter& self, Collider2D* other)> action;
    void OnTriggerEnter2D(Collider2D* other) override {
        if (action) action(*this, other);
    }
    void OnCollisionEnter2D(Collider2D* other) override {
        if (action) action(*this, other);
    }
};

// Throws out of its trigger hook. The message text matters, since the test looks for it in the
// logged error.
class Thrower : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D*) override { throw std::runtime_error("bad pickup"); }
};

class ContactsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ground = LayerMask::AddLayer("Ground");
        player = LayerMask::AddLayer("Player");
        debris = LayerMask::AddLayer("Debris");
    }
    /// A recorder on the object, writing to events.
    GameObject* Watch(GameObject* o) {
        o->AddComponent<ContactRecorder>(&events);
        return o;
    }
    /// A dynamic hero box resting on the ground at x (created before anything it touches).
    GameObject* RestingHero(float x = 0) {
        // The box is 1 high and centred at 0.52, so it starts 0.02 above the ground and settles
        // near 0.5. With rotation frozen it stays upright, which keeps overlaps worked out from
        // its size valid.
        GameObject* hero = Watch(MakeBox("Hero", {x, 0.52f}, {1, 1}));
        AddBody(hero)->SetFreezeRotation(true);
        return hero;
    }

    /// The trigger events, without the collisions.
    std::vector<std::string> Triggers() const {
        std::vector<std::string> found;
        // Filters on the hook part of each entry: "Hero.collide:Ground" is dropped, while
        // "Hero.enter:Zone" stays in its original order. Tests with a hero on the ground need
        // this, because its landing is recorded too.
        for (const auto& e : events)
            if (e.find(".collide:") == std::string::npos) found.push_back(e);
        return found;
    }

    int ground = 0, player = 0, debris = 0;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(ContactsTest, TriggerEnterAndExitFireOnceEachOnBothSides) {
    Watch(MakeGround());
    GameObject* zone = Watch(MakeBox("Zone", {0, 5}, {4, 1}, true));
    GameObject* box = Watch(MakeBox("Box", {0, 9}, {1, 1}));
    AddBody(box);
    Seconds(3);
    // Compares the complete list, so a repeated hook, a missing side or a landing reported before
    // the zone exit all fail here.
    EXPECT_EQ(events, (std::vector<std::string>{"Zone.enter:Box", "Box.enter:Zone", "Zone.exit:Box",
                                                "Box.exit:Zone", "Ground.collide:Box",
                                                "Box.collide:Ground"}));
    EXPECT_FALSE(box->GetComponent<Collider2D>()->IsTouching(zone->GetComponent<Collider2D>()));
}

TEST_F(ContactsTest, TurningAroundInsideAZoneDoesNotLeaveIt) {
    // Flipping the scale rebuilds the hero's shapes; the pair must not exit and re-enter.
    MakeGround();
    GameObject* hero = RestingHero();
    Watch(MakeBox("Zone", {0, 1}, {6, 3}, true));
    Seconds(0.5);
    ASSERT_EQ(Count(events, "Hero.enter:Zone"), 1);
    // Each round mirrors the box and shifts its offset, up to 0.09 in the last one. The hero is 1
    // wide in the middle of a zone reaching from -3 to 3, so it never really leaves, and an exit
    // could come only from the rebuild.
    for (int i = 0; i < 10; ++i) {
        hero->transform.localScale.x = -hero->transform.localScale.x;
        hero->GetComponent<Collider2D>()->offset.x = 0.01f * i;
        Frames(2);
    }
    EXPECT_EQ(Count(events, "Hero.enter:Zone"), 1);
    EXPECT_EQ(Count(events, "Hero.exit:Zone"), 0);
}

TEST_F(ContactsTest, KinematicHeroEntersStaticZonesAndOptionallyTouchesSolids) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full kinematic contacts" : "triggers only");
        events.clear();
        GameObject* hero = Watch(MakeBox("Hero", {-4, 0}, {1, 1}));
        auto* body = AddBody(hero, RigidbodyType2D::Kinematic);
        body->SetUseFullKinematicContacts(full);
        GameObject* zone = Watch(MakeBox("Zone", {0, 0}, {1, 1}, true));
        GameObject* wall = Watch(MakeBox("Wall", {0, 3}, {1, 1}));
        // Through the zone, then up into the wall, whose static body Box2D never pairs
        // with a kinematic one.
        for (int step = 0; step < 80; ++step) {
            // Eighty moves of 0.1 carry the hero from x = -4 to 4. It overlaps the zone only
            // between about -1 and 1, so it both enters and leaves. The step hooks are invoked by
            // hand to give exactly one physics step per move.
            body->MovePosition(body->position() + Vector2{0.1f, 0});
            engine->fixedStepHooks().Invoke(0.02f);
        }
        EXPECT_EQ(Count(events, "Hero.enter:Zone"), 1);
        EXPECT_EQ(Count(events, "Zone.enter:Hero"), 1);
        EXPECT_EQ(Count(events, "Hero.exit:Zone"), 1);
        EXPECT_EQ(Count(events, "Zone.exit:Hero"), 1);
        // At y = 2.5 the hero's top is at 3, half a unit inside the wall, whose underside is at
        // 2.5. Its bottom is at 2, well clear of the zone's top at 0.5, so the wall is the only
        // thing it can touch.
        hero->transform.localPosition = {0, 2.5f, 0};
        engine->fixedStepHooks().Invoke(0.02f);
        EXPECT_EQ(Count(events, "Hero.collide:Wall"), full ? 1 : 0);
        // Asked without a mask, so it is true only if the wall contact was kept, which needs full
        // kinematic contacts.
        EXPECT_EQ(hero->GetComponent<Collider2D>()->IsTouchingLayers(), full);
        // The second round reuses the same names and places, so nothing from this one may remain.
        DestroyNow(hero);
        DestroyNow(zone);
        DestroyNow(wall);
    }
}

TEST_F(ContactsTest, AVanishingTriggerSendsExitToTheOthers) {
    struct Case {
        const char* how;
        std::function<void(GameObject* pickup)> vanish;
        std::function<void(GameObject* pickup)> restore;  // empty: gone for good
    };
    // Covers four ways for a trigger to stop existing for physics. The two that can be undone
    // carry a restore function as well; the two that destroy something leave it empty.
    const Case cases[] = {
        {"deactivated", [](GameObject* p) { p->SetActive(false); },
         [](GameObject* p) { p->SetActive(true); }},
        {"collider disabled",
         [](GameObject* p) { p->GetComponent<Collider2D>()->SetEnabled(false); },
         [](GameObject* p) { p->GetComponent<Collider2D>()->SetEnabled(true); }},
        {"destroyed", [](GameObject* p) { Destroy(p); }, {}},
        {"collider destroyed at once",
         [](GameObject* p) { DestroyNow(p->GetComponent<Collider2D>()); },
         {}},
    };
    MakeGround();
    GameObject* hero = RestingHero();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        events.clear();
        GameObject* pickup = Watch(MakeBox("Pickup", {0, 1}, {0.5f, 0.5f}, true));
        Frames(3);
        ASSERT_EQ(Triggers(), (std::vector<std::string>{"Hero.enter:Pickup", "Pickup.enter:Hero"}));
        c.vanish(pickup);
        Frames(1);
        // Only the hero hears the exit. The pickup gets no "Pickup.exit:Hero", even where it was
        // merely deactivated or lost its collider.
        EXPECT_EQ(Triggers(), (std::vector<std::string>{"Hero.enter:Pickup", "Pickup.enter:Hero",
                                                        "Hero.exit:Pickup"}));
        Frames(3);
        // Three more frames must not deliver the same exit again.
        EXPECT_EQ(Count(events, "Hero.exit:Pickup"), 1);
        // An empty std::function tests false, so the destroying cases skip this block and never
        // touch the pickup pointer again.
        if (c.restore) {
            c.restore(pickup);
            Frames(3);
            // Events were last cleared at the start of the case, so the first enter is still
            // counted: 1 + 1 = 2.
            EXPECT_EQ(Count(events, "Hero.enter:Pickup"), 2) << "back again, entered again";
            DestroyNow(pickup);
        }
    }
    // The same from the other side: a boulder taken off a pressure plate.
    events.clear();
    // The plate spans x from 2 to 4 and the hero ends at 0.5, so the hero takes no part. The
    // boulder starts at a height of 0.02, already inside the plate, which is 0.4 high.
    GameObject* plate = Watch(MakeBox("Plate", {3, 0.2f}, {2, 0.4f}, true));
    GameObject* boulder = Watch(MakeBox("Boulder", {3, 0.52f}, {1, 1}));
    AddBody(boulder);
    Frames(3);
    boulder->SetActive(false);
    // No frame runs after SetActive, so the plate's exit must be sent during that call.
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"Plate.enter:Boulder", "Boulder.enter:Plate",
                                                    "Plate.exit:Boulder"}));
    (void)plate;
    (void)hero;
}

TEST_F(ContactsTest, AHookMayDestroyTheOtherObjectAtOnce) {
    MakeGround();
    GameObject* hero = RestingHero();
    // The hero exists before the coin, so its hooks come first and the coin is gone before its own
    // turn.
    hero->AddComponent<OnEnter>()->action = [](OnEnter&, Collider2D* other) {
        if (other->gameObject()->name == "Coin") DestroyNow(other->gameObject());
    };
    // The coin's own hooks would run after the hero's: destroyed by then, they must not.
    Ref<GameObject> coin = Watch(MakeBox("Coin", {0, 1}, {0.5f, 0.5f}, true));
    Seconds(1);
    EXPECT_FALSE(coin);
    // There is no "Coin.enter:Hero", yet the hero still gets its exit. The recorder reads the
    // other object's name for that entry, so the exit has to be sent while the coin can still be
    // read.
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"Hero.enter:Coin", "Hero.exit:Coin"}));
}

TEST_F(ContactsTest, AnObjectDestroyedByAHookIsCountedOnceWhateverTouchesIt) {
    MakeGround();
    GameObject* hero = RestingHero();
    GameObject* hand = CreateGameObject("Hand", hero);
    hand->transform.localPosition = {0.6f, 0.3f, 0};
    hand->AddComponent<BoxCollider2D>()->size = {0.4f, 0.4f};
    int coins = 0;
    for (GameObject* part : {hero, hand}) {
        part->AddComponent<OnEnter>()->action = [&coins](OnEnter&, Collider2D* other) {
            if (other->CompareTag("Coin")) {
                // Both parts share this counter, so a second enter for a coin already passed to
                // Destroy would raise it to 2.
                ++coins;
                Destroy(other->gameObject());
            }
        };
    }
    // Touches the hero's box and its hand in the same step.
    GameObject* coin = MakeBox("Coin", {0.5f, 0.8f}, {0.5f, 0.5f}, true);
    // The coin covers x from 0.25 to 0.75 and y from 0.55 to 1.05. The hero's box reaches x = 0.5
    // and about y = 1, and the hand starts at x = 0.4 and y = 0.62, so the coin overlaps both. The
    // tag must be set before the first step, since the hook checks it.
    coin->tag = "Coin";
    Seconds(1);
    EXPECT_EQ(coins, 1);
}

TEST_F(ContactsTest, HooksMayCreateAndSwitchBodiesDuringDispatch) {
    Watch(MakeGround());
    // A boulder that settles into a static block when it lands and drops a crate.
    GameObject* boulder = Watch(MakeBox("Boulder", {0, 4}, {1, 1}));
    auto* body = AddBody(boulder);
    std::vector<Ref<GameObject>> spawned;
    boulder->AddComponent<OnEnter>()->action = [&](OnEnter& self, Collider2D*) {
        // Changes the body type in the middle of the contact that triggered the hook. Dispatch has
        // to finish that contact without reporting the landing again.
        self.gameObject()->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        // Placed at x = 3, spanning 2.5 to 3.5, so it falls to the ground without touching the
        // boulder and setting off another spawn.
        GameObject* crate = MakeBox("Crate", {3, 3}, {1, 1});
        AddBody(crate);
        spawned.emplace_back(crate);
    };
    Seconds(3);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
    EXPECT_NEAR(boulder->transform.localPosition.y, 0.5f, 0.03f);
    ASSERT_EQ(spawned.size(), 1u) << "one landing, one crate";
    EXPECT_NEAR(spawned[0]->transform.localPosition.y, 0.5f, 0.03f);
    EXPECT_EQ(Count(events, "Boulder.collide:Ground"), 1);

    // Switched back, it collides afresh.
    body->SetBodyType(RigidbodyType2D::Dynamic);
    // Cleared before the next step, because the new landing would otherwise turn the boulder
    // static again and drop a second crate.
    boulder->GetComponent<OnEnter>()->action = nullptr;
    Seconds(0.5);
    EXPECT_EQ(Count(events, "Boulder.collide:Ground"), 2);
}

TEST_F(ContactsTest, AHookMayRemoveTheOtherBodyOrDeactivateItself) {
    MakeGround();
    // A static trap that takes the body of what lands on it, then switches itself off.
    GameObject* trap = MakeBox("Trap", {0, 0.5f}, {2, 1});
    GameObject* crate = Watch(MakeBox("Crate", {0.2f, 3}, {1, 1}));
    AddBody(crate);
    // The trap was created before the crate, so its hook runs first. That is why the crate's own
    // recorder never gets to note the collision.
    trap->AddComponent<OnEnter>()->action = [](OnEnter& self, Collider2D* other) {
        if (Rigidbody2D* body = other->attachedRigidbody()) DestroyNow(body);
        self.gameObject()->SetActive(false);
    };
    Seconds(1);
    EXPECT_FALSE(trap->activeSelf());
    EXPECT_EQ(crate->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(Count(events, "Crate.collide:Trap"), 0) << "its body was gone before its turn";
    const float y = crate->transform.localPosition.y;
    Seconds(1);
    // Compared exactly, not within a tolerance: without a body nothing may move the crate at all.
    EXPECT_EQ(crate->transform.localPosition.y, y) << "a static collider now";
    // The crate's collider must outlive its body and still answer queries where it stopped.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, y}), crate->GetComponent<Collider2D>());
}

TEST_F(ContactsTest, AThrowingHookIsLoggedAndTheOthersStillRun) {
    MakeGround();
    GameObject* hero = RestingHero();
    GameObject* pickup = MakeBox("Pickup", {0, 1}, {0.5f, 0.5f}, true);
    // Added before the recorder on the same object, so the recorded "Pickup.enter:Hero" shows that
    // an exception does not cut off the components after it.
    pickup->AddComponent<Thrower>();
    Watch(pickup);
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "OnTriggerEnter2D on \"Pickup\" threw: bad pickup"), 1);
    EXPECT_EQ(Count(events, "Pickup.enter:Hero"), 1);
    EXPECT_EQ(Count(events, "Hero.enter:Pickup"), 1);
    (void)hero;
}

TEST_F(ContactsTest, IgnoredLayersPassThroughEachOther) {
    struct Case {
        bool ignore;
        // Read in two ways: the resting height when the layers collide, and an upper limit the
        // rock must have fallen below when they ignore each other.
        float expectedY;
    };
    for (const Case c : {Case{false, 0.5f}, Case{true, -20}}) {
        SCOPED_TRACE(c.ignore);
        Physics2D::IgnoreLayerCollision(ground, debris, c.ignore);
        GameObject* floor = MakeGround();
        floor->layer = ground;
        GameObject* rock = MakeBox("Rock", {0, 2}, {1, 1});
        rock->layer = debris;
        AddBody(rock);
        Seconds(2);
        if (c.ignore) {
            EXPECT_LT(rock->transform.localPosition.y, c.expectedY);
        } else {
            EXPECT_NEAR(rock->transform.localPosition.y, c.expectedY, 0.03f);
        }
        // Both objects go before the next round, which builds its own floor and rock under the
        // changed layer rule.
        DestroyNow(floor);
        DestroyNow(rock);
    }
}

TEST_F(ContactsTest, LayerChangesAtRunTimeRefilterContacts) {
    // Set while the rock is still on its default layer, so it has no effect until the rock moves
    // to the debris layer.
    Physics2D::IgnoreLayerCollision(ground, debris);
    GameObject* floor = MakeGround();
    floor->layer = ground;
    GameObject* rock = MakeBox("Rock", {0, 0.52f}, {1, 1});
    AddBody(rock);
    Seconds(1);
    ASSERT_NEAR(rock->transform.localPosition.y, 0.5f, 0.03f);
    // The body must really be asleep here. An awake one would keep being simulated and would not
    // show that the layer change wakes it.
    ASSERT_FALSE(rock->GetComponent<Rigidbody2D>()->IsAwake());
    rock->layer = debris;  // resting and asleep: the change has to wake it up
    Seconds(1);
    EXPECT_LT(rock->transform.localPosition.y, -2) << "falls through on the ignored layer";

    // And the matrix changed under a resting body.
    GameObject* crate = MakeBox("Crate", {5, 0.52f}, {1, 1});
    // The player layer still collides with the ground at this point, so the crate can come to rest
    // and fall asleep first.
    crate->layer = player;
    AddBody(crate);
    Seconds(1);
    ASSERT_FALSE(crate->GetComponent<Rigidbody2D>()->IsAwake());
    // No object changes here, only the layer matrix. The change must reach a contact that already
    // exists and wake the sleeping crate.
    Physics2D::IgnoreLayerCollision(player, ground);
    Seconds(1);
    EXPECT_LT(crate->transform.localPosition.y, -2);
}

TEST_F(ContactsTest, IsTouchingLayersFollowsContactsAndTriggers) {
    GameObject* floor = MakeGround();
    floor->layer = ground;
    GameObject* hero = RestingHero();
    hero->layer = player;
    GameObject* plate = MakeBox("Plate", {0, 0.2f}, {2, 0.4f}, true);
    Seconds(1);
    auto* heroBox = hero->GetComponent<Collider2D>();
    auto* plateBox = plate->GetComponent<Collider2D>();
    EXPECT_TRUE(heroBox->IsTouchingLayers(LayerMask::GetMask({"Ground"})));
    // The hero is itself on the Player layer, but its own layer does not count. The plate it
    // touches was left on its default layer, so neither name matches.
    EXPECT_FALSE(heroBox->IsTouchingLayers(LayerMask::GetMask({"Player", "Debris"})));
    EXPECT_TRUE(heroBox->IsTouching(floor->GetComponent<Collider2D>()));
    EXPECT_TRUE(plateBox->IsTouchingLayers(LayerMask::GetMask({"Player"})));
    // Overlapping a trigger counts as touching, just as resting on the solid floor does.
    EXPECT_TRUE(heroBox->IsTouching(plateBox));

    hero->transform.localPosition = {0, 5, 0};
    // Lifted to y = 5, the hero's bottom is at 4.5. Two frames are enough to end the contacts and
    // far too few to fall back onto the plate.
    Frames(2);
    EXPECT_FALSE(heroBox->IsTouchingLayers());
    EXPECT_FALSE(plateBox->IsTouchingLayers(LayerMask::GetMask({"Player"})));
    EXPECT_FALSE(heroBox->IsTouching(plateBox));
}

TEST_F(ContactsTest, ASleepingBodyNoticesTriggersThatAppearOrMoveOverIt) {
    MakeGround();
    GameObject* hero = RestingHero();
    Seconds(1);
    // Box2D does not update contacts between a sleeping body and a static one, so a trigger
    // without a body goes unnoticed unless its arrival wakes the hero.
    ASSERT_FALSE(hero->GetComponent<Rigidbody2D>()->IsAwake());
    Watch(MakeBox("Spawned", {0, 1}, {0.5f, 0.5f}, true));
    GameObject* moving = Watch(MakeBox("Moving", {10, 1}, {0.5f, 0.5f}, true));
    Frames(3);
    EXPECT_EQ(Count(events, "Hero.enter:Spawned"), 1);
    Seconds(1);
    // The hero has to fall asleep again, even with the first trigger still over it, or the move
    // below would prove nothing about sleeping bodies.
    ASSERT_FALSE(hero->GetComponent<Rigidbody2D>()->IsAwake());
    // Moved through its transform alone, as it has no body. The engine has to notice the new
    // position and look for overlaps with the sleeping hero.
    moving->transform.localPosition = {0.2f, 0.5f, 0};
    Frames(3);
    EXPECT_EQ(Count(events, "Hero.enter:Moving"), 1);
}
