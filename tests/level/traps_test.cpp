/*
 * Plays pressure plates and levers by teleporting kinematic boxes into and out of their triggers.
 * A few frames let physics report the overlap, then simulated seconds let the resulting move or
 * turn run out. Callbacks append to a list of strings, so the tests can check which responses
 * fired, in what order, and that none came before its motion had ended.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "level/lever_switch.h"
#include "level/pressure_plate.h"
#include "level_pieces.h"

using host::GameObject;
using namespace level_test;

namespace {

class TrapsTest : public LevelPiecesTest {
protected:
    /// A plate whose trigger sits at the origin on the given layer; the moving part at y = 0.2.
    PressurePlate* MakePlate(int triggerLayer) {
        // The plate has no body and never moves; the layer given here is the only thing that
        // differs between the pressing and non-pressing cases.
        GameObject* plate = Box("Plate", {0, 0}, {1, 0.5f}, true, triggerLayer);
        part = host::CreateGameObject("Pressure", plate);
        part->transform.localPosition = {0, 0.2f, 0};
        auto* p = plate->AddComponent<PressurePlate>();
        p->mPressure = part;
        p->enter.Add([this] { events.push_back("enter"); });
        p->exit.Add([this] { events.push_back("exit"); });
        return p;
    }
    // World height; the plate sits at the origin, so this starts equal to the local 0.2.
    float PartY() const { return part->transform.position().y; }

    GameObject* part = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(TrapsTest, PlatePressesOnlyForACollidersTouchingThePlayerLayer) {
    struct Case {
        const char* name;
        int triggerLayer;  // a collider inside the trigger touches it
        bool presses;
    };
    const Case cases[] = {
        {"touching a Player-layer trigger", host::PlatformerLayers::Player, true},
        {"touching nothing on the Player layer", host::PlatformerLayers::Triggers, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops anything the previous case recorded, since the list belongs to the fixture
        // and outlives each plate.
        events.clear();
        GameObject* plate = MakePlate(c.triggerLayer)->gameObject();
        // On layer 0 in both cases, so the crate's own layer cannot be what presses the plate.
        GameObject* crate = Mover("Crate", {0, 3});
        Frames(2);
        Place(crate, {0, 0.2f});
        Frames(2);
        EXPECT_TRUE(events.empty()) << "enter waits for the end of the move";
        Seconds(0.6);
        // A press lowers the part by 0.35, from 0.2 to -0.15; without one it stays at 0.2.
        EXPECT_NEAR(PartY(), c.presses ? 0.2f - 0.35f : 0.2f, 1e-4);
        EXPECT_EQ(events,
                  c.presses ? std::vector<std::string>{"enter"} : std::vector<std::string>{});
        // Both go before the next case, which builds its own pair at the same positions.
        host::DestroyNow(crate);
        host::DestroyNow(plate);
        Frames(1);
    }
}

TEST_F(TrapsTest, AnythingLeavingRaisesThePlateAndFiresExit) {
    MakePlate(host::PlatformerLayers::Triggers);
    GameObject* crate = Mover("Crate", {0, 3});
    Frames(2);
    Place(crate, {0, 0.2f});
    Seconds(0.6);
    ASSERT_TRUE(events.empty()) << "a crate alone does not press";
    Place(crate, {0, 3});
    Frames(2);
    // The exit response also waits for its move, just as enter does.
    EXPECT_TRUE(events.empty());
    Seconds(0.6);
    // No layer test on the way out: the part rises from where it was.
    EXPECT_NEAR(PartY(), 0.2f + 0.35f, 1e-4);
    EXPECT_EQ(events, std::vector<std::string>{"exit"});
}

TEST_F(TrapsTest, PlateMovesStartFromWhereThePartIs) {
    MakePlate(host::PlatformerLayers::Player);
    GameObject* hero = Mover("Hero", {0, 3}, host::PlatformerLayers::Player, "Player");
    Frames(2);
    Place(hero, {0, 0.2f});
    Seconds(0.25);  // half way down
    const float halfway = PartY();
    EXPECT_LT(halfway, 0.2f);
    EXPECT_GT(halfway, 0.2f - 0.35f);
    // Leaves while the downward move is still under way, so the upward one starts from the current
    // height. If halfway were 0.025, the part would end at 0.375, above its starting 0.2.
    Place(hero, {0, 3});
    Seconds(1.0);
    // Both moves ran to their ends: down 0.35 from the top, up 0.35 from half way.
    EXPECT_NEAR(PartY(), halfway + 0.35f, 1e-4);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
}

namespace {

class LeverTest : public LevelPiecesTest {
protected:
    // The base SetUp comes first because it defines the layers used here. The hero waits at y = 4,
    // well clear of the 1 x 1 trigger, and two frames pass so that the first entry is a real
    // change from outside to inside.
    void SetUp() override {
        LevelPiecesTest::SetUp();
        GameObject* o = Box("Lever", {0, 0}, {1, 1}, true, host::PlatformerLayers::Triggers);
        handle = host::CreateGameObject("Handle", o);
        lever = o->AddComponent<LeverSwitch>();
        lever->_switch = handle;
        lever->switchOn.Add([this] { events.push_back("on"); });
        lever->switchOff.Add([this] { events.push_back("off"); });
        hero = Mover("Hero", {0, 4}, host::PlatformerLayers::Player, "Player");
        Frames(2);
    }
    // One complete visit. The hero is out again long before the turn ends, so a turn must not
    // depend on the hero staying, and the next call counts as a new entry.
    void Enter() {
        Place(hero, {0, 0});
        Frames(2);
        Place(hero, {0, 4});
        Frames(2);
    }
    float Angle() const { return handle->transform.localRotationZ; }

    LeverSwitch* lever = nullptr;
    GameObject* handle = nullptr;
    GameObject* hero = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(LeverTest, AlternatesBetweenFixedAnglesAndResponses) {
    struct Step {
        float angle;
        bool isOn;
        const char* response;
    };
    // The angles are absolute, not steps from the last one: the second visit swings the handle 70
    // degrees, from -35 to 35, and it never returns to the 0 it started at.
    const Step steps[] = {
        {-35, true, "on"}, {35, false, "off"}, {-35, true, "on"}, {35, false, "off"}};
    std::vector<std::string> expected;
    for (const Step& s : steps) {
        Enter();
        Seconds(1.1);
        expected.push_back(s.response);
        EXPECT_NEAR(Angle(), s.angle, 1e-3);
        EXPECT_EQ(lever->isOn, s.isOn);
        // Comparing the whole history, not just the last entry, also catches a response that fires
        // twice.
        EXPECT_EQ(events, expected);
    }
}

TEST_F(LeverTest, FlipsOnlyWhenTheTurnCompletes) {
    Enter();
    Seconds(0.5);
    EXPECT_FALSE(lever->isOn);
    EXPECT_TRUE(events.empty());
    EXPECT_LT(Angle(), 0);
    EXPECT_GT(Angle(), -35);
    // Together with the 0.5 above this makes 1.1 seconds, enough for the turn to complete.
    Seconds(0.6);
    EXPECT_TRUE(lever->isOn);
}

TEST_F(LeverTest, EveryEntryDuringATurnStartsItsOwnTurnAndFlip) {
    Enter();
    Seconds(0.3);
    Enter();  // the lever is still off, so this turn also aims at −35°
    Seconds(1.5);
    EXPECT_NEAR(Angle(), -35, 1e-3);
    // Each finished turn inverts the state as it is at that moment: off to on, then on to off. The
    // handle therefore rests at the "on" angle while the lever is off.
    EXPECT_FALSE(lever->isOn) << "two flips";
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
}

TEST_F(LeverTest, IgnoresUntaggedCollidersAndLeaving) {
    GameObject* crate = Mover("Crate", {0, 4});
    Frames(1);
    Place(crate, {0, 0});
    Seconds(1.2);
    EXPECT_TRUE(events.empty());
    // Compared exactly, because a handle that was never turned has no rounding error.
    EXPECT_EQ(Angle(), 0);
    Place(hero, {0, 0});
    // The hero stays inside for the whole turn, and this still counts as one entry.
    Seconds(1.2);
    Place(hero, {0, 4});  // leaving does nothing
    Seconds(1.2);
    EXPECT_EQ(events, std::vector<std::string>{"on"});
    EXPECT_NEAR(Angle(), -35, 1e-3);
}
