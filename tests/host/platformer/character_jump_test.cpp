/*
 * Drives a player character through a headless level with simulated key presses and checks where
 * it goes, how fast it moves and how many jumps it has left. A test builds ground and a hero,
 * presses or releases actions, steps the engine with Frames or Seconds, and then reads the
 * position or the controller's speed. A simulated key stays down until it is released, so a second
 * jump press needs a release first. The input manager is shared by the whole program, so tests
 * that loop over cases rebuild the engine with TearDown and SetUp to start with no key held.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "host/animation/animator.h"
#include "host/input/input_manager.h"
#include "host/platformer/character.h"
#include "host/platformer/character_auto_movement.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_jump.h"
#include "host/platformer/character_scene.h"

using namespace host;

namespace {

class CharacterJumpTest : public CharacterScene {
protected:
    /// The player hero standing on wide ground at the origin.
    Character* StandingHero(int jumps = 2) {
        // The ground must exist before the 0.2 s of settling, or the hero would be falling when
        // the test starts. The jump count is set before a frame runs, so the settling time already
        // works with it.
        Ground();
        Character* hero = MakeCharacter(0, 0);
        Jump(hero)->NumberOfJumps = jumps;
        Seconds(0.2);
        return hero;
    }
    static CharacterJump* Jump(Character* c) { return c->FindAbility<CharacterJump>(); }
    void Press(InputAction a) { Input().Simulate(a, true); }
    void Release(InputAction a) { Input().Simulate(a, false); }
};

TEST_F(CharacterJumpTest, HeldJumpPeaksAtJumpHeight) {
    Character* hero = StandingHero();
    Press(InputAction::Jump);
    // The ground's top is y = 0 and the position is taken at the feet, so the highest y is the
    // jump height itself. The key stays down for the whole climb, so no early release can shorten
    // it.
    const float top = HighestOver(hero, 60);
    EXPECT_NEAR(top, Jump(hero)->JumpHeight, Jump(hero)->JumpHeight * 0.03f);
    EXPECT_TRUE(UntilGrounded(hero));
}

TEST_F(CharacterJumpTest, SecondPressInTheAirJumpsAgainAndAThirdDoesNot) {
    Character* hero = StandingHero(2);
    Press(InputAction::Jump);
    HighestOver(hero, 20);  // about at the apex
    // The key has to come up, and a frame has to pass, before the next press can count as a new
    // one.
    Release(InputAction::Jump);
    Frames(1);
    // The second jump starts from this height, not from the ground, so its own gain is top -
    // second.
    const float second = Pos(hero).y;
    Press(InputAction::Jump);
    float top = HighestOver(hero, 25);
    EXPECT_NEAR(top - second, Jump(hero)->JumpHeight, 0.15f);
    // Two jumps given, one used on the ground and one in the air: 2 - 1 - 1 = 0.
    EXPECT_EQ(Jump(hero)->NumberOfJumpsLeft(), 0);

    Release(InputAction::Jump);
    Frames(1);
    // Without a jump, gravity can only lower the vertical speed over the next two frames. A third
    // jump would push it above this value.
    const float rising = Mover(hero)->Speed().y;
    Press(InputAction::Jump);
    Frames(2);
    EXPECT_LT(Mover(hero)->Speed().y, rising) << "no third jump";
    Release(InputAction::Jump);
    ASSERT_TRUE(UntilGrounded(hero));
    Frames(2);
    EXPECT_EQ(Jump(hero)->NumberOfJumpsLeft(), 2) << "landing gives the jumps back";
}

// The two bounds belong together: under 60 % of the full height shows the cut, and over 0.5 shows
// that a jump did take place.
TEST_F(CharacterJumpTest, ReleasingEarlyCutsTheJump) {
    Character* hero = StandingHero();
    Press(InputAction::Jump);
    Frames(4);
    Release(InputAction::Jump);
    const float top = HighestOver(hero, 60);
    EXPECT_LT(top, Jump(hero)->JumpHeight * 0.6f);
    EXPECT_GT(top, 0.5f);
}

TEST_F(CharacterJumpTest, NoCutWhenForbiddenOrNotProportional) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "SetCanJumpStop(false)" : "not proportional");
        // The framework sets the fixture up once per test, so the loop rebuilds the engine itself.
        // The last variant is torn down by the framework.
        TearDown();
        SetUp();
        Character* hero = StandingHero();
        if (variant == 1) Jump(hero)->JumpIsProportionalToThePressTime = false;
        Press(InputAction::Jump);
        Frames(1);
        // Forbidden one frame after the press, so it acts on a jump already under way. The key
        // then comes up after 1 + 3 = 4 frames, just as in ReleasingEarlyCutsTheJump, and full
        // height here means the release had no effect.
        if (variant == 0) Jump(hero)->SetCanJumpStop(false);
        Frames(3);
        Release(InputAction::Jump);
        EXPECT_NEAR(HighestOver(hero, 60), Jump(hero)->JumpHeight, 0.1f);
    }
}

struct TimingCase {
    const char* name;
    int frames;  // between the event and the press
    bool jumps;
};

// The hero walks right off ground that ends at x = 0 and presses jump a set number of frames after
// losing it.
TEST_F(CharacterJumpTest, CoyoteTimeAllowsAJumpJustAfterTheLedgeOnly) {
    const TimingCase cases[] = {
        {"at once", 1, true}, {"within coyote time", 4, true}, {"too late", 12, false}};
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Ground(-10, 0);
        Character* hero = MakeCharacter(-1, 0);
        Jump(hero)->NumberOfJumps = 1;  // no air jump to hide a missed coyote jump
        Seconds(0.2);
        Press(InputAction::Right);
        // The guard ends the walk after 120 frames, so a hero that never leaves the ledge fails
        // the assertion below instead of looping forever.
        int guard = 0;
        while (Mover(hero)->IsGrounded() && guard++ < 120) Frames(1);
        ASSERT_FALSE(Mover(hero)->IsGrounded());
        // The loop's last frame is already the first one in the air, so one is taken off: 1 waits
        // 0 more frames, 4 waits 3 and 12 waits 11.
        Frames(c.frames - 1);
        Press(InputAction::Jump);
        Frames(2);
        // A falling hero has a negative vertical speed, so a positive one two frames after the
        // press can only come from the jump.
        EXPECT_EQ(Mover(hero)->Speed().y > 0, c.jumps);
    }
}

TEST_F(CharacterJumpTest, AThrowUpKeepsOnlyTheJumpsLeftItWasGiven) {
    Character* hero = StandingHero(2);
    // A jump pad's throw: upward speed, no cut, one air jump left.
    Mover(hero)->SetVerticalForce(std::sqrt(2 * 30 * 8.0f));
    // The throw is set up in three calls before a frame runs: the speed of about 21.9 (the square
    // root of 480), the ban on cutting, and the count. The count replaces the 2 the hero had while
    // standing.
    Jump(hero)->SetCanJumpStop(false);
    Jump(hero)->SetNumberOfJumpsLeft(1);
    Frames(2);
    Press(InputAction::Jump);
    Frames(1);
    Release(InputAction::Jump);
    EXPECT_EQ(Jump(hero)->NumberOfJumpsLeft(), 0) << "the press was the air jump";
    Frames(1);
    // A frame after the key came up the hero must still be rising: the release has not ended the
    // climb.
    const float rising = Mover(hero)->Speed().y;
    EXPECT_GT(rising, 0);
    EXPECT_NEAR(HighestOver(hero, 60), Pos(hero).y + Jump(hero)->JumpHeight, 0.3f);
}

TEST_F(CharacterJumpTest, JumpBufferRemembersAPressJustBeforeLanding) {
    // Falling from 5: at 0.6 the landing is two frames away; at 4 it is about 0.3 s away.
    const struct {
        const char* name;
        float pressBelow;
        bool jumps;
    } cases[] = {{"just before landing", 0.6f, true}, {"far too early", 4.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Ground();
        Character* hero = MakeCharacter(0, 5);
        // With a single jump there is no second one to spend in the air, which would hide whether
        // the press was remembered.
        Jump(hero)->NumberOfJumps = 1;
        Frames(1);
        while (Pos(hero).y > c.pressBelow) Frames(1);
        Press(InputAction::Jump);
        bool landed = false;
        float afterLanding = 0;
        // The peak is tracked only once the hero has touched the ground, and landed stays true
        // after he leaves it again. Otherwise the early press at y = 4 would count the fall itself
        // as a height above 1 and look like a jump.
        for (int i = 0; i < 45; ++i) {
            Frames(1);
            landed = landed || Mover(hero)->IsGrounded();
            if (landed) afterLanding = std::max(afterLanding, Pos(hero).y);
        }
        ASSERT_TRUE(landed);
        EXPECT_EQ(afterLanding > 1, c.jumps);
    }
}

TEST_F(CharacterJumpTest, WalksWithInputAndFacesTheWay) {
    Character* hero = StandingHero();
    Press(InputAction::Right);
    Seconds(1);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, 6);
    EXPECT_TRUE(hero->IsFacingRight());
    // Right is let go before Left goes down, so the two directions are never held together. Half a
    // second is enough to brake from 6 and reach -6.
    Release(InputAction::Right);
    Press(InputAction::Left);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, -6);
    EXPECT_FALSE(hero->IsFacingRight());
    EXPECT_LT(hero->transform().localScale.x, 0) << "no Model child: the object flips";
}

TEST_F(CharacterJumpTest, SetHorizontalMovementHoldsUntilTheNextRealPress) {
    Character* hero = StandingHero();
    Press(InputAction::Right);
    Seconds(0.5);
    // The override replaces the held key's value although Right is never released. It gives way to
    // a new press, which is why the test ends with Left and not with more waiting.
    Input().SetHorizontalMovement(0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, 0) << "the right key is still held";
    Release(InputAction::Right);
    Press(InputAction::Left);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, -6);
}

TEST_F(CharacterJumpTest, DisabledOrFrozenCharactersIgnoreInput) {
    Character* hero = StandingHero();
    hero->Disable();
    Press(InputAction::Right);
    Press(InputAction::Jump);
    Seconds(0.5);
    EXPECT_EQ(Pos(hero).x, 0);
    EXPECT_TRUE(Mover(hero)->IsGrounded());
    // Jump is released so that it can be pressed afresh while frozen; Right stays held to the end.
    // No frame runs between Enable and Freeze, so the held key cannot move the hero and x is still
    // exactly 0.
    Release(InputAction::Jump);
    hero->Enable();
    hero->Freeze();
    Frames(1);
    Press(InputAction::Jump);
    Seconds(0.3);
    EXPECT_EQ(Pos(hero).x, 0);
    EXPECT_EQ(hero->ConditionState(), Character::ConditionStates::Frozen);
    hero->UnFreeze();
    // The held Right key works again without a new press. At the full speed of 6, 0.3 s would
    // cover 1.8, so 0.5 leaves room for speeding up.
    Seconds(0.3);
    EXPECT_GT(Pos(hero).x, 0.5f);
}

TEST_F(CharacterJumpTest, AutoMovementDrivesTheWalkAndIgnoresLeftRight) {
    Character* hero = StandingHero();
    // Right is held throughout, so a negative speed proves that the forced direction wins over the
    // key. ForceDirection also switches AutoMove on by itself.
    auto* autoMove = hero->gameObject()->AddComponent<CharacterAutoMovement>();
    Press(InputAction::Right);
    autoMove->ForceDirection(-1);
    EXPECT_TRUE(autoMove->AutoMove);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, -6);
    autoMove->SetRun(true);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, -6 * autoMove->RunMultiplier);
    // This turns -1 into 1, and the toggle ends the run started by SetRun, so the speed goes back
    // to plain 6.
    autoMove->ChangeDirection();
    autoMove->ToggleRun();
    Seconds(0.5);
    EXPECT_EQ(autoMove->Direction(), 1);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, 6);
    autoMove->ForceDirection(0);
    // Standing still has no opposite: 0 stays 0, and changing direction does not start a walk.
    autoMove->ChangeDirection();
    EXPECT_EQ(autoMove->Direction(), 0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, 0);
    autoMove->AutoMove = false;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Mover(hero)->Speed().x, 6) << "the held right key counts again";
}

/// A scripted run: walk, jump, double jump, cut, walk back; positions every frame.
std::vector<Vector3> ScriptedRun(CharacterScene& scene, Character* hero,
                                 const std::function<void(int)>& frames) {
    (void)scene;
    std::vector<Vector3> trace;
    const struct {
        int frame;
        InputAction action;
        bool down;
    } script[] = {{5, InputAction::Right, true},  {20, InputAction::Jump, true},
                  {40, InputAction::Jump, false}, {45, InputAction::Jump, true},
                  {52, InputAction::Jump, false}, {90, InputAction::Right, false},
                  {91, InputAction::Left, true},  {150, InputAction::Left, false}};
    // Input for frame f is applied before that frame runs and the position is stored after it, so
    // trace[f] is the result of frame f and the trace has 200 entries.
    for (int f = 0; f < 200; ++f) {
        for (const auto& s : script)
            if (s.frame == f) InputManager::Main().Simulate(s.action, s.down);
        frames(1);
        trace.push_back(hero->transform().position());
    }
    return trace;
}

TEST_F(CharacterJumpTest, SameInputsGiveTheSamePositionsBitForBit) {
    std::vector<std::vector<Vector3>> runs;
    for (int run = 0; run < 2; ++run) {
        TearDown();
        SetUp();
        // The course makes the run meet several kinds of contact: ground up to x = 6, a gap of 2,
        // a block from 8 to 18, and a one-way platform from 3 to 5 with its top at 2.3. SetUp also
        // moves the frame counter on by a million, so the runs must agree although their frame
        // numbers differ.
        Ground(-20, 6);
        Block(8, -1, 10, 1);
        Block(3, 2, 2, 0.3f, PlatformerLayers::OneWayPlatforms);
        Character* hero = MakeCharacter(0, 0.5f);
        runs.push_back(ScriptedRun(*this, hero, [this](int n) { Frames(n); }));
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Stops at the first frame that differs and prints its index, which shows where the runs part.
    for (std::size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << i;
    // Two runs of a hero who never moved would agree as well, so the run has to end somewhere else
    // than it began.
    EXPECT_NE(runs[0].front(), runs[0].back());
}

}  // namespace

// A hit-stop stands the hero still in mid-air and then lets him go on with the speed he
// had; a jump pressed during the stop is kept, and happens once.
TEST_F(CharacterJumpTest, AHitStopHoldsTheHeroAndKeepsAJumpPressedDuringIt) {
    Character* hero = StandingHero(2);
    Press(InputAction::Jump);
    Frames(10);
    Release(InputAction::Jump);
    Frames(1);
    const Vector3 at = Pos(hero);
    const Vector2 speed = Mover(hero)->Speed();
    // The hero must still be rising here; the later check that he climbs above this height relies
    // on it.
    ASSERT_GT(speed.y, 0);
    hero->HitStop(0.1f);
    Frames(3);
    EXPECT_EQ(Pos(hero), at);
    EXPECT_EQ(Mover(hero)->Speed(), speed);
    Press(InputAction::Jump);  // the double jump, during the stop
    Frames(3);
    EXPECT_EQ(Pos(hero).y, at.y) << "still stopped";
    // The key goes down and up again before the hero is seen to move, so the jump has to come from
    // a remembered press, not from a key still held.
    Release(InputAction::Jump);
    Frames(3);
    EXPECT_FALSE(hero->InHitStop());
    EXPECT_GT(Pos(hero).y, at.y);
    EXPECT_EQ(Jump(hero)->NumberOfJumpsLeft(), 0) << "the press made one jump, not two";
}

// A character switched off during a hit-stop (hidden at the finish, returned to a pool)
// comes back moving and animated, not frozen in the pose of the blow.
TEST_F(CharacterJumpTest, AHitStopEndsWhenTheCharacterIsSwitchedOff) {
    Character* hero = StandingHero(2);
    auto* animator = hero->gameObject()->AddComponent<Animator>();
    hero->SetCharacterAnimator(animator);
    hero->HitStop(0.5f);
    // One frame is far less than the 0.5 s asked for, so the stop cannot have run out by itself.
    // What ends it is switching the object off and on, with no frame in between.
    Frames(1);
    EXPECT_EQ(animator->speed, 0);
    hero->gameObject()->SetActive(false);
    hero->gameObject()->SetActive(true);
    EXPECT_FALSE(hero->InHitStop());
    EXPECT_EQ(animator->speed, 1);
}
