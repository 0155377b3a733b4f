/*
 * Sends characters and plain movers into three level pieces, a jump pad, a crumbling platform and
 * a falling boulder, and checks when each one reacts. A fixture per piece builds the object with
 * its trigger and animator; the tests then step frames and read heights, speeds, collider or body
 * state and the animation. Bodies start outside the trigger and enter it while frames run, because
 * entering is what sets a piece off. Timed checks sit just before and just after the moment a
 * change is due.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "host/animation/animator.h"
#include "host/physics/edge_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_jump.h"
#include "level/jumper_plate.h"
#include "level/template_falling.h"
#include "level/vonk_falling_boulder.h"
#include "level_pieces.h"

using host::CharacterController;
using host::GameObject;
using namespace level_test;

namespace {

class JumpPadTest : public LevelPiecesTest {
protected:
    /// A pad whose 1 x 1 trigger is centred at (0, y).
    JumperPlate* MakePad(float y, float boost, bool fromBelow) {
        GameObject* o = Box("JumpPad", {0, y}, {1, 1}, true, host::PlatformerLayers::Triggers);
        auto* pad = o->AddComponent<JumperPlate>();
        pad->JumpPlatformBoost = boost;
        pad->CanBeActivatedFromBelow = fromBelow;
        pad->animator = TriggerAnimator(o, {"swap"});
        return pad;
    }

    /// Steps frame by frame until the first throw (a jump up in vertical speed); returns the height
    /// at the throw, or NaN when there was none in time.
    float RunToThrow(CharacterController* c, double seconds) {
        float before = c->Speed().y;
        for (int f = 0; f < seconds * 60; ++f) {
            Frames(1);
            const float now = c->Speed().y;
            // Gravity only lowers the vertical speed, so a gain of more than 1 between two frames
            // marks a throw. At gravity -30 an ordinary frame changes it by 30 / 60 = 0.5
            // downwards.
            if (now > before + 1) return c->transform().position().y;
            before = now;
        }
        // NaN cannot be confused with a real height, but it compares unequal to everything, itself
        // included, so callers have to test it with std::isnan.
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Starts from the current height, so a body that only falls returns the height it began at.
    // The time given must cover the whole rise, or the result is just the last height reached.
    float Peak(CharacterController* c, double seconds) {
        float top = c->transform().position().y;
        for (int f = 0; f < seconds * 60; ++f) {
            Frames(1);
            top = std::max(top, c->transform().position().y);
        }
        return top;
    }
};

}  // namespace

TEST_F(JumpPadTest, ThrowReachesTheBoostHeightUnderTheControllersGravity) {
    struct Case {
        float boost;
        float gravity;
    };
    for (const Case c : {Case{6, -30}, Case{10, -30}, Case{6, -50}}) {
        SCOPED_TRACE(testing::Message() << "boost " << c.boost << " gravity " << c.gravity);
        GameObject* ground = Ground(-5, 5);
        JumperPlate* pad = MakePad(0.5f, c.boost, false);
        CharacterController* hero = Walker("Hero", {0, 3});
        // Set before the first frame, so both the fall onto the pad and the throw happen under the
        // case's own gravity.
        hero->gravity = c.gravity;
        const float throwY = RunToThrow(hero, 2);
        ASSERT_FALSE(std::isnan(throwY));
        EXPECT_EQ(pad->controller(), hero);
        EXPECT_EQ(pad->animator->currentStateName(), "swap");
        // The longest rise is boost 10 at gravity -30, which takes sqrt(2 * 10 / 30) = 0.82 s,
        // well inside the 2 s.
        const float peak = Peak(hero, 2);
        // The height must not depend on gravity, so the throw speed has to: for boost 6 it is
        // about 19 at gravity -30 and 24.5 at -50. The 5 % margin, 0.3 for boost 6, absorbs the
        // frame-sized steps.
        EXPECT_NEAR(peak - throwY, c.boost, c.boost * 0.05f);
        // The next case builds the same three objects in the same places, so these must be gone
        // first.
        for (GameObject* o : {ground, pad->gameObject(), hero->gameObject()}) host::DestroyNow(o);
        Frames(1);
    }
}

TEST_F(JumpPadTest, ThrowLeavesOneAirJumpThatCannotBeCutShort) {
    Ground(-5, 5);
    MakePad(0.5f, 6, false);
    CharacterController* hero = Walker("Hero", {0, 3});
    hero->gameObject()->AddComponent<host::Character>();
    auto* jump = hero->gameObject()->AddComponent<host::CharacterJump>();
    ASSERT_FALSE(std::isnan(RunToThrow(hero, 2)));
    EXPECT_EQ(jump->NumberOfJumpsLeft(), 1);
    Frames(10);  // well above the pad
    jump->JumpStart();
    EXPECT_EQ(jump->NumberOfJumpsLeft(), 0);
    // No frame is stepped between the two speed readings, so gravity cannot account for a
    // difference; only JumpStop could.
    const float rising = hero->Speed().y;
    jump->JumpStop();
    EXPECT_FLOAT_EQ(hero->Speed().y, rising) << "the air jump after a throw runs its full height";
}

TEST_F(JumpPadTest, FromBelowIsIgnoredUnlessAllowedAndStillWaitsForTheFall) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed from below" : "not allowed from below");
        JumperPlate* pad = MakePad(5, 8, allowed);
        // Rises from y = 3 into the pad to a natural apex of 3 + 12² / 60 = 5.4.
        CharacterController* hero = Walker("Hero", {0, 3});
        // The pad's trigger spans y 4.5 to 5.5, so at the apex of 5.4 the hero's centre is still
        // inside it. It then falls out through the bottom without entering a second time from
        // above, which is why the disallowed case sees no throw at all.
        hero->SetVerticalForce(12);
        const float throwY = RunToThrow(hero, 1.2);
        if (!allowed) {
            EXPECT_TRUE(std::isnan(throwY));
            EXPECT_EQ(pad->controller(), nullptr);
            EXPECT_EQ(pad->animator->currentStateName(), "Idle");
        } else {
            ASSERT_FALSE(std::isnan(throwY));
            // It entered at about y = 4 on the way up; the throw came at the apex of 5.4.
            EXPECT_GT(throwY, 5.3f) << "thrown once falling, not on the way up";
            EXPECT_NEAR(Peak(hero, 1.5) - throwY, 8, 0.4);
        }
        host::DestroyNow(pad->gameObject());
        host::DestroyNow(hero->gameObject());
        Frames(1);
    }
}

TEST_F(JumpPadTest, ObjectsWithoutAControllerOnlySwapTheAnimation) {
    JumperPlate* pad = MakePad(0.5f, 6, false);
    GameObject* crate = Mover("Crate", {0, 3});
    // The crate spends two frames outside the trigger first, so that placing it at y = 0.6 counts
    // as entering.
    Frames(2);
    Place(crate, {0, 0.6f});
    Frames(3);
    EXPECT_EQ(pad->controller(), nullptr);
    EXPECT_EQ(pad->animator->currentStateName(), "swap");
}

TEST_F(JumpPadTest, LeavingTheAreaForgetsTheController) {
    Ground(-5, 5);
    JumperPlate* pad = MakePad(0.5f, 6, false);
    CharacterController* hero = Walker("Hero", {0, 3});
    ASSERT_FALSE(std::isnan(RunToThrow(hero, 2)));
    // Twenty frames are a third of a second; at a throw speed of about 19 the hero is by then more
    // than 4 units up and clear of the trigger.
    Frames(20);
    EXPECT_EQ(pad->controller(), nullptr);
}

namespace {

class CrumblingTest : public LevelPiecesTest {
protected:
    /// A platform from x = 2 to x = 4 with its surface at y = 0 and a trigger just on it.
    TemplateFalling* MakePlatform() {
        GameObject* o = host::CreateGameObject("Crumbling");
        o->layer = host::PlatformerLayers::Platforms;
        o->transform.localPosition = {3, 0, 0};
        auto* edge = o->AddComponent<host::EdgeCollider2D>();
        edge->points = {{-1, 0}, {1, 0}};
        auto* trigger = o->AddComponent<host::BoxCollider2D>();
        trigger->isTrigger = true;
        trigger->size = {2, 0.2f};
        // A height of 0.2 centred at 0.05 spans y -0.05 to 0.15, so feet resting on the surface at
        // y = 0 are inside.
        trigger->offset = {0, 0.05f};
        TriggerAnimator(o, {"falling", "revive"});
        // Added last, when the edge, the trigger and the animator it refers to are already on the
        // object.
        return o->AddComponent<TemplateFalling>();
    }
    std::string State(TemplateFalling* t) { return t->animator->currentStateName(); }
};

}  // namespace

TEST_F(CrumblingTest, GivesWayAfterTheLandingAndComesBack) {
    // The ground ends at x = 2, where the platform begins, so nothing catches the character once
    // the platform gives way.
    Ground(-5, 2);
    TemplateFalling* platform = MakePlatform();
    EXPECT_EQ(platform->edgeCollider.get(),
              platform->gameObject()->GetComponent<host::EdgeCollider2D>())
        << "references filled from the same object";
    // Both passes use the same platform, so the second also shows that a revived platform can
    // crumble again.
    for (const char* who : {"Hero", "Walker"}) {
        SCOPED_TRACE(who);
        const bool enemy = std::string(who) == "Walker";
        CharacterController* c =
            Walker(who, {0, 0.6f},
                   enemy ? host::PlatformerLayers::Enemies : host::PlatformerLayers::Player,
                   enemy ? "Untagged" : "Player");
        Seconds(0.3);
        ASSERT_TRUE(c->IsCollidingBelow());
        c->SetHorizontalForce(6);  // walks along the ground onto the platform
        int frames = 0;
        while (State(platform) != "falling" && frames++ < 60) Frames(1);
        ASSERT_EQ(State(platform), "falling");
        EXPECT_GT(c->transform().position().x, 1.5f) << "started by stepping onto it";
        // Another 0.2 s at speed 6 adds about 1.2 units, which puts the character over the
        // platform but short of its far edge at x = 4.
        Seconds(0.2);
        c->SetHorizontalForce(0);
        // Counted from stepping on, the checks fall at 1.8 s (solid), 2.1 s (gone), 2.6 s
        // (character below), 4.8 s (still gone) and 5.1 s (back), on either side of the changes at
        // 2 s and 5 s.
        Seconds(1.6);
        EXPECT_TRUE(platform->edgeCollider->enabled());
        EXPECT_NEAR(c->transform().position().y, 0.5f, 0.1f) << "still standing on it";
        Seconds(0.3);  // the fall came 2 s after stepping on
        EXPECT_FALSE(platform->edgeCollider->enabled());
        Seconds(0.5);
        EXPECT_LT(c->transform().position().y, -1) << "dropped through";
        Seconds(2.2);
        EXPECT_FALSE(platform->edgeCollider->enabled());
        Seconds(0.3);  // and came back 3 s after that
        EXPECT_TRUE(platform->edgeCollider->enabled());
        EXPECT_EQ(State(platform), "revive");
        host::DestroyNow(c->gameObject());
        Frames(1);
    }
}

TEST_F(CrumblingTest, AnAirborneCharacterComingFromTheSideDoesNotStartIt) {
    TemplateFalling* platform = MakePlatform();
    // A character standing on the surface has its centre near 0.5, so at 0.6 the feet are near
    // 0.1: under the trigger's top of 0.15, yet not touching the platform.
    CharacterController* hero = Walker("Hero", {0, 0.6f});
    hero->gravity = 0;  // glides level through the trigger without touching ground
    hero->SetHorizontalForce(6);
    Seconds(1.5);
    EXPECT_GT(hero->transform().position().x, 4);
    EXPECT_EQ(State(platform), "Idle");
    // The hero reaches the trigger after about 0.25 s, so a started platform would be gone from
    // about 2.25 s to 5.25 s. This check comes at 4.5 s, inside that gap.
    Seconds(3);
    EXPECT_TRUE(platform->edgeCollider->enabled());
}

TEST_F(CrumblingTest, ObjectsWithoutAControllerDoNotStartIt) {
    TemplateFalling* platform = MakePlatform();
    GameObject* crate = Mover("Crate", {3, 3});
    Frames(2);
    Place(crate, {3, 0.4f});
    // A platform that had started would be gone from 2 s to 5 s after the crate arrived, so 2.5 s
    // is enough to notice.
    Seconds(2.5);
    EXPECT_TRUE(platform->edgeCollider->enabled());
    EXPECT_EQ(State(platform), "Idle");
}

namespace {

class BoulderTest : public LevelPiecesTest {
protected:
    /// A boulder resting at (0, 5) on a kinematic body, with a trigger reaching the ground.
    Vonk_FallingBoulder* MakeBoulder() {
        GameObject* o = Box("Boulder", {0, 5}, {1, 1});
        // A kinematic body ignores gravity, so the boulder hangs in place until its type becomes
        // dynamic.
        o->AddComponent<host::Rigidbody2D>()->SetBodyType(host::RigidbodyType2D::Kinematic);
        auto* area = o->AddComponent<host::BoxCollider2D>();
        area->isTrigger = true;
        area->size = {1, 5};
        // Centred 2.5 below the boulder with a height of 5, the area covers y 0 to 5.
        area->offset = {0, -2.5f};
        TriggerAnimator(o, {}, {"Shaking"});
        return o->AddComponent<Vonk_FallingBoulder>();
    }
};

}  // namespace

TEST_F(BoulderTest, ShakesForTimeBeforeFallThenFallsForGood) {
    Ground(-10, 10);
    Vonk_FallingBoulder* boulder = MakeBoulder();
    CharacterController* walker =
        Walker("Walker", {-1.2f, 0.6f}, host::PlatformerLayers::Enemies, "Untagged");
    Frames(2);
    ASSERT_TRUE(boulder->rigid);
    ASSERT_TRUE(boulder->animator);
    EXPECT_FLOAT_EQ(boulder->timer(), 2);
    walker->SetHorizontalForce(6);
    Seconds(0.5);  // passes under the boulder, about 0.05 s in
    walker->SetHorizontalForce(0);
    EXPECT_TRUE(boulder->isFalling);
    EXPECT_TRUE(boulder->animator->GetBool("Shaking"));
    // That makes 1.8 s since the walker set off, short of the release at about 0.05 + 2 s; the 0.4
    // s further down takes it to 2.2 s, past the release.
    Seconds(1.3);
    EXPECT_EQ(boulder->rigid->bodyType(), host::RigidbodyType2D::Kinematic);
    EXPECT_NEAR(boulder->transform().position().y, 5, 1e-4);
    Seconds(0.4);
    EXPECT_EQ(boulder->rigid->bodyType(), host::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(boulder->isFalling);
    EXPECT_FALSE(boulder->animator->GetBool("Shaking"));
    Seconds(1);
    EXPECT_LT(boulder->transform().position().y, 1.5f) << "gravity took it";
}

TEST_F(BoulderTest, SecondTriggerShakesForOneStepOnly) {
    Vonk_FallingBoulder* boulder = MakeBoulder();
    // Set before the first frame; the 0.6 s wait below relies on this shorter delay being the one
    // counted down.
    boulder->TimeBeforeFall = 0.5f;
    CharacterController* hero = Walker("Hero", {-3, 3});
    hero->gravity = 0;
    Frames(2);
    Place(hero->gameObject(), {0, 3});
    Frames(3);
    // The hero leaves while the boulder is still shaking, and the fall must come all the same.
    Place(hero->gameObject(), {-3, 3});
    Seconds(0.6);
    ASSERT_EQ(boulder->rigid->bodyType(), host::RigidbodyType2D::Dynamic);
    // Stop the boulder in the air and send a character into its area again.
    boulder->rigid->SetBodyType(host::RigidbodyType2D::Kinematic);
    boulder->rigid->SetVelocity({0, 0});
    Frames(2);
    // The area moved down with the boulder, so its centre is worked out from the present height.
    const float areaY = boulder->transform().position().y - 2.5f;
    Place(hero->gameObject(), {0, areaY});
    int shakingFrames = 0;
    for (int f = 0; f < 10; ++f) {
        Frames(1);
        // The flag adds 1 for each frame in which the boulder is seen shaking.
        shakingFrames += boulder->isFalling;
    }
    EXPECT_FALSE(boulder->isFalling);
    EXPECT_LE(shakingFrames, 1);
    EXPECT_LE(boulder->timer(), 0) << "the timer is not restarted";
    EXPECT_EQ(boulder->rigid->bodyType(), host::RigidbodyType2D::Dynamic) << "let go again";
}

TEST_F(BoulderTest, ObjectsWithoutAControllerDoNotShakeIt) {
    Vonk_FallingBoulder* boulder = MakeBoulder();
    GameObject* crate = Mover("Crate", {-3, 1});
    Frames(2);
    Place(crate, {0, 1});
    // Longer than the default delay of 2 s, so a countdown started by the crate would have ended
    // by now.
    Seconds(3);
    EXPECT_FALSE(boulder->isFalling);
    EXPECT_EQ(boulder->rigid->bodyType(), host::RigidbodyType2D::Kinematic);
}
