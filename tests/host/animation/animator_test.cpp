/*
 * Checks animation curves, clips and the Animator by building small controllers in code and
 * stepping them. In the fixture's tests the controller gets its parameters, states and transitions
 * first, then Start() hands it to the animator, and only then are parameters set and time
 * advanced. Most tests call Tick with chosen seconds, so that state names, normalized times and
 * poses can be worked out by hand. The last three run whole engine frames instead, because scaled
 * time, stepped poses and the frame schedule depend on the engine's clock.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/animation/animation_clip.h"
#include "host/animation/animator.h"
#include "host/animation/animator_controller.h"
#include "host/data/resources.h"
#include "host/engine/frame_schedule.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/render/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace host {
namespace {

using Type = AnimatorControllerParameterType;

// Between two keys the value follows a straight line: at 1.75 the curve is a quarter of the way
// from 4 to -4, so it gives 4 - 8 * 0.25 = 2. The first key sits at 0.5 rather than 0, which lets
// time 0 show that the first value also holds before its key.
TEST(AnimationCurve, InterpolatesLinearlyAndHoldsOutsideItsKeys) {
    const AnimationCurve curve{"", AnimatedProperty::PositionX, {{0.5f, 2}, {1.5f, 4}, {2.5f, -4}}};
    const struct {
        float time;
        float value;
    } cases[] = {{0, 2}, {0.5f, 2}, {1, 3}, {1.5f, 4}, {1.75f, 2}, {2.5f, -4}, {9, -4}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "at " << c.time;
    // A curve without keys gives 0 instead of reading a key that is not there.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(1), 0);
}

TEST(AnimationClip, LastsUntilItsLastKeyOrEventUnlessToldOtherwise) {
    AnimationClip clip;
    // The curve ends at 0.4 but the event comes at 0.7, and the later of the two sets the length.
    // An override then replaces that result altogether.
    clip.Curve("a", AnimatedProperty::RotationZ, {{0, 0}, {0.4f, 1}}).Event(0.7f, "late");
    EXPECT_FLOAT_EQ(clip.length(), 0.7f);
    clip.lengthOverride = 2;
    EXPECT_FLOAT_EQ(clip.length(), 2);
    EXPECT_GT(AnimationClip{}.length(), 0) << "an empty clip still has a length to divide by";
}

/// An object "rig" with a child "arm" (and "arm/hand" with a SpriteRenderer) and an
/// Animator on the rig; the controller is built per test.
class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene& scene = SceneManager::CurrentScene();
        rig = scene.CreateGameObject("rig");
        arm = scene.CreateGameObject("arm", rig);
        // None of these is the value of a cleared axis except z, so a test can tell "back to rest"
        // (y is 1) from "reset to zero".
        arm->transform.localPosition = {0.5f, 1, 0};
        hand = scene.CreateGameObject("hand", arm);
        renderer = hand->AddComponent<SpriteRenderer>();
        animator = rig->AddComponent<Animator>();
        controller = std::make_shared<AnimatorController>("test");
    }

    /// A clip of length seconds turning "arm" from 0 to degrees.
    static std::shared_ptr<AnimationClip> Turn(float degrees, float length = 1, bool loop = false) {
        // The keys lie on a straight line, so after t seconds the arm stands at degrees * t /
        // length: Turn(90, 0.3f) shows 60 after 0.2 s. The last key also sets the clip's length,
        // with no override needed.
        auto clip = std::make_shared<AnimationClip>("turn", loop);
        clip->Curve("arm", AnimatedProperty::RotationZ, {{0, 0}, {length, degrees}});
        return clip;
    }
    // Calling this again puts the animator back in its default state, which the table-driven tests
    // rely on between cases.
    void Start() { animator->SetController(controller); }
    float ArmRotation() const { return arm->transform.localRotationZ; }

    // Plain pointers to objects made through the scene; the fixture does not delete them.
    GameObject* rig = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
    // Shared, so one controller can drive several animators at once, as the stepped pose test
    // does.
    std::shared_ptr<AnimatorController> controller;
};

// B is added second on purpose: the other tests name no default and begin in the state added
// first, so ending up in B shows that defaultState was obeyed. The parameter defaults all differ
// from false and zero for the same reason.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    controller->AddParameter("grounded", Type::Bool).defaultBool = true;
    controller->AddParameter("speed", Type::Float).defaultFloat = 2.5f;
    controller->AddParameter("lives", Type::Int).defaultInt = 3;
    controller->AddState("A", Turn(10));
    controller->AddState("B", Turn(20));
    controller->defaultState = "B";
    Start();
    // A tick of zero seconds runs the animator without moving the clip's time.
    animator->Tick(0);
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_TRUE(animator->GetBool("grounded"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("lives"), 3);
}

TEST_F(AnimatorTest, TriggerTakesItsTransitionOnceAndIsConsumed) {
    controller->AddParameter("Go", Type::Trigger);
    controller->AddState("A", Turn(10));
    controller->AddState("B", Turn(20));
    controller->AddTransition("A", "B").If("Go");
    // If the trigger stayed set, B would bounce straight back to A.
    controller->AddTransition("B", "A").If("Go");
    Start();
    animator->Tick(0.1f);
    EXPECT_EQ(animator->currentStateName(), "A") << "no trigger yet";
    animator->SetTrigger("Go");
    animator->Tick(0.1f);
    EXPECT_EQ(animator->currentStateName(), "B");
    // Several more ticks, because a trigger left set might only show up on a later one.
    for (int i = 0; i < 5; ++i) animator->Tick(0.1f);
    EXPECT_EQ(animator->currentStateName(), "B");

    // B does have a transition that listens to Go, so staying in B can only come from the reset.
    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    animator->Tick(0.1f);
    EXPECT_EQ(animator->currentStateName(), "B") << "a reset trigger is gone";
}

// A trigger is used up by the transition that takes it, not by the passing of a tick. It is set
// while Busy is playing and must still be there when Ready looks for it.
TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
    controller->AddParameter("Go", Type::Trigger);
    controller->AddState("Busy", Turn(10, 0.5f));
    controller->AddState("Ready", Turn(20));
    controller->AddState("Done", Turn(30));
    controller->AddTransition("Busy", "Ready").ExitTime(1);
    controller->AddTransition("Ready", "Done").If("Go");
    Start();
    animator->SetTrigger("Go");  // Busy has no use for it
    animator->Tick(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Busy");
    // Busy lasts 0.5 s and its exit time is 1, so this second quarter second ends it. Go is
    // already set, yet the tick stops at Ready: one tick does not run on through the next
    // transition as well.
    animator->Tick(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Ready");
    animator->Tick(0.01f);
    EXPECT_EQ(animator->currentStateName(), "Done");
}

// Conditions chained on one transition are joined by "and". The order of the cases matters: the
// last one must end in Run, since the check after the loop carries on from there.
TEST_F(AnimatorTest, BoolConditionsMustAllHold) {
    controller->AddParameter("isRun", Type::Bool);
    controller->AddParameter("isGrounded", Type::Bool);
    controller->AddState("Idle", Turn(10));
    controller->AddState("Run", Turn(20));
    controller->AddTransition("Idle", "Run").If("isRun").If("isGrounded");
    controller->AddTransition("Run", "Idle").IfNot("isRun");
    const struct {
        bool run, grounded;
        const char* state;
    } cases[] = {
        {false, false, "Idle"}, {true, false, "Idle"}, {false, true, "Idle"}, {true, true, "Run"}};
    for (const auto& c : cases) {
        Start();
        animator->SetBool("isRun", c.run);
        animator->SetBool("isGrounded", c.grounded);
        animator->Tick(0.1f);
        EXPECT_EQ(animator->currentStateName(), c.state)
            << "isRun " << c.run << ", isGrounded " << c.grounded;
        // Unlike a trigger, a bool keeps its value after a transition has used it.
        EXPECT_EQ(animator->GetBool("isRun"), c.run);
    }
    animator->SetBool("isRun", false);
    animator->Tick(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "and back when the bool clears";
}

TEST_F(AnimatorTest, NumberConditionsCompareWithTheirThreshold) {
    controller->AddParameter("speed", Type::Float);
    controller->AddParameter("hits", Type::Int);
    controller->AddState("A", Turn(10));
    controller->AddState("Fast", Turn(20));
    controller->AddState("Third", Turn(30));
    // Greater is strict, so a speed of exactly 2 stays in A while 2.1 leaves. With speed 5 and
    // hits 3 both transitions hold, and the one added first wins, which gives Fast.
    controller->AddTransition("A", "Fast").When(AnimatorConditionMode::Greater, "speed", 2);
    controller->AddTransition("A", "Third").When(AnimatorConditionMode::Equals, "hits", 3);
    const struct {
        float speed;
        int hits;
        const char* state;
    } cases[] = {{2, 0, "A"}, {2.1f, 0, "Fast"}, {0, 2, "A"}, {0, 3, "Third"}, {5, 3, "Fast"}};
    for (const auto& c : cases) {
        // Fast and Third have no way out, so without a fresh start the case after {2.1, 0} would
        // still find the animator in Fast.
        Start();
        animator->SetFloat("speed", c.speed);
        animator->SetInteger("hits", c.hits);
        animator->Tick(0.1f);
        EXPECT_EQ(animator->currentStateName(), c.state)
            << "speed " << c.speed << ", hits " << c.hits;
    }
}

// Exit time is a fraction of the clip, not seconds: 0.5 of this 2 s clip is reached after 1 s. The
// bool holds from the start, so exit time is the only thing keeping the animator in A.
TEST_F(AnimatorTest, ExitTimeWaitsForThatMuchOfTheClip) {
    controller->AddParameter("ok", Type::Bool);
    controller->AddState("A", Turn(10, 2));
    controller->AddState("B", Turn(20));
    controller->AddTransition("A", "B").If("ok").ExitTime(0.5f);
    Start();
    animator->SetBool("ok", true);
    animator->Tick(0.9f);
    EXPECT_EQ(animator->currentStateName(), "A") << "0.45 of the clip played";
    EXPECT_NEAR(animator->normalizedTime(), 0.45f, 1e-5f);
    animator->Tick(0.1f);
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0) << "a new state starts from its beginning";
}

// A transition without conditions needs only its exit time. After 0.2 s of 0.3 s the arm has
// turned 90 * 2 / 3 = 60 degrees, and the next 0.1 s reaches the end.
TEST_F(AnimatorTest, ExitTimeAloneEndsAOneShotClip) {
    controller->AddState("Swing", Turn(90, 0.3f));
    controller->AddState("Idle", Turn(0));
    controller->AddTransition("Swing", "Idle").ExitTime(1);
    Start();
    animator->Tick(0.2f);
    EXPECT_EQ(animator->currentStateName(), "Swing");
    EXPECT_FLOAT_EQ(ArmRotation(), 60);
    animator->Tick(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButNotRestartTheirOwn) {
    controller->AddParameter("Die", Type::Trigger);
    controller->AddParameter("Hit", Type::Trigger);
    controller->AddState("A", Turn(10));
    controller->AddState("B", Turn(20));
    controller->AddState("Dead", Turn(30, 1));
    controller->AddState("Flinch", Turn(40, 1));
    controller->AddTransition("A", "B").ExitTime(0.1f);
    controller->AddAnyStateTransition("Dead").If("Die");
    controller->AddAnyStateTransition("Flinch").If("Hit").ToSelf();
    Start();
    // A leaves after a tenth of its 1 s clip. B has no transition of its own, so from here only
    // the any-state ones can move the animator.
    animator->Tick(0.2f);
    ASSERT_EQ(animator->currentStateName(), "B");
    animator->SetTrigger("Die");
    animator->Tick(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Dead");
    // The tick that entered Dead left it at time 0, so its half second was not counted for the new
    // state. This one brings Dead to 0.5, a time that a restart would visibly change.
    animator->Tick(0.5f);
    animator->SetTrigger("Die");
    // Zero seconds lets the transitions be checked while the clip's time stays put, so any change
    // in normalizedTime must be a restart.
    animator->Tick(0);
    EXPECT_EQ(animator->currentStateName(), "Dead");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f) << "not restarted without ToSelf";

    animator->ResetTrigger("Die");  // nothing took it: it would fire again from Flinch
    animator->SetTrigger("Hit");
    animator->Tick(0.5f);
    // As with Dead, the first tick enters Flinch and the second moves it on to 0.5, so that the
    // restart back to 0 can be seen.
    animator->Tick(0.5f);
    animator->SetTrigger("Hit");
    animator->Tick(0);
    EXPECT_EQ(animator->currentStateName(), "Flinch");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0) << "ToSelf restarts it";
}

// A curve finds its object by a slash-separated path below the animator, and the empty path is the
// animator's own object. At a quarter of the clip each value is a quarter of the way along: x 0.5,
// scale 1.5, alpha 0.75 and rotation 22.5.
TEST_F(AnimatorTest, ClipsMoveNamedChildrenAtTheirTime) {
    auto clip = std::make_shared<AnimationClip>("move");
    clip->Curve("arm", AnimatedProperty::PositionX, {{0, 0}, {1, 2}})
        .Curve("arm", AnimatedProperty::ScaleY, {{0, 1}, {1, 3}})
        .Curve("arm/hand", AnimatedProperty::ColorA, {{0, 1}, {1, 0}})
        .Curve("", AnimatedProperty::RotationZ, {{0, 0}, {1, 90}});
    controller->AddState("Move", clip);
    Start();
    animator->Tick(0.25f);
    EXPECT_FLOAT_EQ(arm->transform.localPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(arm->transform.localPosition.y, 1) << "an axis no curve names keeps its value";
    EXPECT_FLOAT_EQ(arm->transform.localScale.y, 1.5f);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.75f);
    EXPECT_FLOAT_EQ(rig->transform.localRotationZ, 22.5f);
    // The time is now 5.25 s in a 1 s clip that does not loop, so the last key's value stays.
    animator->Tick(5);
    EXPECT_FLOAT_EQ(arm->transform.localPosition.x, 2) << "a one-shot clip holds its last pose";
}

TEST_F(AnimatorTest, LoopingClipsStartOver) {
    controller->AddState("Spin", Turn(100, 1, true));
    Start();
    const struct {
        float step;
        float degrees;
    } steps[] = {{0.25f, 25}, {0.5f, 75}, {0.5f, 25}, {1.0f, 25}, {2.25f, 50}};
    // The steps add up without a restart: 0.25, 0.75, 1.25, 2.25 and 4.5 s. Only the part after
    // the last whole second counts, so 4.5 s gives 50 degrees even though that final tick passes
    // the clip's end more than once.
    for (const auto& s : steps) {
        animator->Tick(s.step);
        EXPECT_NEAR(ArmRotation(), s.degrees, 1e-3f) << "after another " << s.step << " s";
    }
}

// The two clips share no property. Once Other plays, nothing drives the arm's y any more, and it
// must fall back to the 1 given in SetUp instead of keeping Raise's 3.
TEST_F(AnimatorTest, PropertiesReturnToRestWhenTheStateDoesNotAnimateThem) {
    controller->AddParameter("next", Type::Trigger);
    auto raise = std::make_shared<AnimationClip>("raise");
    raise->Curve("arm", AnimatedProperty::PositionY, {{0, 3}, {1, 3}});
    auto other = std::make_shared<AnimationClip>("other");
    other->Curve("arm/hand", AnimatedProperty::ColorR, {{0, 0.5f}, {1, 0.5f}});
    controller->AddState("Raise", raise);
    controller->AddState("Other", other);
    controller->AddTransition("Raise", "Other").If("next");
    Start();
    animator->Tick(0.1f);
    EXPECT_FLOAT_EQ(arm->transform.localPosition.y, 3);
    animator->SetTrigger("next");
    animator->Tick(0.1f);
    EXPECT_FLOAT_EQ(arm->transform.localPosition.y, 1) << "back to its value before animating";
    EXPECT_FLOAT_EQ(renderer->color.r, 0.5f);
}

// Both clips hold a constant angle, 0 and 100, so the arm's rotation reads directly as the
// percentage of the fade that is done.
TEST_F(AnimatorTest, CrossFadeBlendsThePosesOverItsDuration) {
    controller->AddParameter("go", Type::Bool);
    auto low = std::make_shared<AnimationClip>("low", true);
    low->Curve("arm", AnimatedProperty::RotationZ, {{0, 0}, {1, 0}});
    auto high = std::make_shared<AnimationClip>("high", true);
    high->Curve("arm", AnimatedProperty::RotationZ, {{0, 100}, {1, 100}});
    controller->AddState("Low", low);
    controller->AddState("High", high);
    controller->AddTransition("Low", "High").If("go").Duration(0.4f);
    Start();
    animator->SetBool("go", true);
    // This tick only starts the fade; its 0.1 s does not count towards the blend. The next 0.2 is
    // half of 0.4 and gives 50, and another 0.2 completes it.
    animator->Tick(0.1f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateName(), "High");
    EXPECT_FLOAT_EQ(ArmRotation(), 0) << "the fade starts at the source pose";
    animator->Tick(0.2f);
    EXPECT_NEAR(ArmRotation(), 50, 1e-3f);
    animator->Tick(0.2f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "High");
    EXPECT_FLOAT_EQ(ArmRotation(), 100);
}

TEST_F(AnimatorTest, SpriteKeysSwapTheRenderersSprite) {
    auto a = std::make_shared<Sprite>("a", "a.svg");
    auto b = std::make_shared<Sprite>("b", "b.svg");
    auto rest = std::make_shared<Sprite>("rest", "rest.svg");
    // Set before Start, so it is the sprite the renderer had before any animation touched it.
    renderer->sprite = rest;
    controller->AddParameter("stop", Type::Trigger);
    auto flap = std::make_shared<AnimationClip>("flap", true);
    flap->Sprites("arm/hand", {{0, {}, a}, {0.5f, {}, b}});
    // The last key is at 0.5, so the override is what gives b a half of the loop to show in. The
    // ticks land on 0.25 (a), 0.75 (b) and 1.25, which wraps to 0.25 (a again).
    flap->lengthOverride = 1;
    controller->AddState("Flap", flap);
    controller->AddState("Still", Turn(0));
    controller->AddTransition("Flap", "Still").If("stop");
    Start();
    animator->Tick(0.25f);
    EXPECT_EQ(renderer->sprite, a);
    animator->Tick(0.5f);
    EXPECT_EQ(renderer->sprite, b);
    animator->Tick(0.5f);
    EXPECT_EQ(renderer->sprite, a) << "the loop starts over";
    animator->SetTrigger("stop");
    animator->Tick(0.1f);
    EXPECT_EQ(renderer->sprite, rest) << "a state without swaps shows the rest sprite";
}

TEST_F(AnimatorTest, EventsFireWhenThePlayPassesThemOncePerLoop) {
    auto step = std::make_shared<AnimationClip>("step", true);
    // The curve moves nothing; its key at 1 makes the loop one second long, where the last event
    // alone would end it at 0.5.
    step->Curve("arm", AnimatedProperty::RotationZ, {{0, 0}, {1, 0}})
        .Event(0, "start")
        .Event(0.5f, "half");
    controller->AddState("Step", step);
    Start();
    std::vector<std::string> seen;
    // The listener is added after Start and still hears "start" from the first tick, so an event
    // at time 0 belongs to the first tick and not to setting the controller.
    animator->onEvent.Add([&](const std::string& name) { seen.push_back(name); });
    animator->Tick(0.4f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
    animator->Tick(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "half"}));
    animator->Tick(2.0f);  // passes 1.0, 1.5, 2.0 and 2.5
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "half", "start", "half", "start", "half"}));
}

// The second argument of Play is a fraction of the clip: 0.25 of a turn to 80 degrees is 20. Taken
// as seconds of this 2 s clip it would give 10. No tick follows, so Play itself must apply the
// pose.
TEST_F(AnimatorTest, PlayJumpsToAStateAndShowsItsPoseAtOnce) {
    controller->AddState("A", Turn(10));
    controller->AddState("B", Turn(80, 2));
    Start();
    animator->Play("B", 0.25f);
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_FLOAT_EQ(ArmRotation(), 20);
    // An unknown name leaves the current state playing and logs a warning.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Nowhere\""), 1);
}

// Each bad name is reported once however often it is used: flag is wrongly set as a trigger twice,
// and missing is both written and read. The read of a missing bool gives false, and the mistyped
// trigger leaves flag false too.
TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndDoNothing) {
    controller->AddParameter("flag", Type::Bool);
    controller->AddState("A", Turn(10));
    Start();
    animator->SetTrigger("flag");
    animator->SetTrigger("flag");
    animator->SetBool("missing", true);
    EXPECT_FALSE(animator->GetBool("missing"));
    EXPECT_FALSE(animator->GetBool("flag"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"flag\" is of another type"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no parameter \"missing\""), 1);
    EXPECT_TRUE(animator->HasParameter("flag"));
    EXPECT_FALSE(animator->HasParameter("missing"));
}

TEST_F(AnimatorTest, RunsOnScaledFrameTime) {
    controller->AddState("Spin", Turn(100, 1, true));
    Start();
    Frames(30);  // half a second of 1/60-second frames
    // One frame turns the arm by 100 / 60, about 1.67 degrees, so a tolerance of half a degree
    // still catches a single frame too many or too few.
    EXPECT_NEAR(ArmRotation(), 50, 0.5f);
    Time::timeScale = 0;
    Frames(30);
    EXPECT_NEAR(ArmRotation(), 50, 0.5f) << "a paused game holds the pose";
    // The time scale is still 0 here, so only the unscaled clock moves. Fifteen frames are a
    // quarter second, which adds 25 degrees.
    animator->unscaledTime = true;
    Frames(15);
    EXPECT_NEAR(ArmRotation(), 75, 0.5f);
    // The scale is a static value shared by the whole program, so it is put back.
    Time::timeScale = 1;
}

// Stepped, the pose shows in every third 1/60 s frame, always the clip's own pose of that
// moment (its time runs on exactly), in the same frames for every animator stepped alike; a
// new state shows at once, and without a step every frame shows again.
TEST_F(AnimatorTest, SteppedPoseShowsTheClipsOwnMomentsInSharedSteps) {
    controller->AddParameter("Go", Type::Trigger);
    // One degree per 1/60 s frame. The test runs far fewer than 60 frames, so each new moment has
    // a pose of its own and the loop never wraps to confuse the comparison.
    controller->AddState("Sway", Turn(60, 1, true));
    auto hold = std::make_shared<AnimationClip>("hold", true);
    // An angle outside Sway's range of 0 to 60, so it cannot be mistaken for one of Sway's poses.
    hold->Curve("arm", AnimatedProperty::RotationZ, {{0, -45}, {1, -45}});
    controller->AddState("Hold", hold);
    controller->AddTransition("Sway", "Hold").If("Go");
    Scene& scene = SceneManager::CurrentScene();
    // The child has to be called "arm", because that is the path the shared controller's curves
    // look for.
    auto rigWithArm = [&](const char* name) {
        GameObject* root = scene.CreateGameObject(name);
        scene.CreateGameObject("arm", root);
        root->AddComponent<Animator>()->SetController(controller);
        return root;
    };
    auto armOf = [](GameObject* root) {
        return root->transform.Find("arm")->transform.localRotationZ;
    };
    // Gets the same controller in the same frame as the fixture's animator but never a pose step,
    // so it shows what the clip looks like at each moment.
    GameObject* reference = rigWithArm("reference");  // every frame
    Start();
    Frames(1);
    GameObject* late = rigWithArm("late");  // a frame behind, stepped alike
    animator->poseStepSeconds = late->GetComponent<Animator>()->poseStepSeconds = 1.0f / 20;
    Frames(1);  // the first stepped frame shows its pose

    std::vector<int> steps, lateSteps;
    float shown = ArmRotation(), lateShown = armOf(late);
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        // A changed pose marks a step. It must equal the reference's pose of this very frame,
        // which fails if the stepped animator's clip time stood still between steps.
        if (ArmRotation() != shown) {
            steps.push_back(frame);
            EXPECT_FLOAT_EQ(ArmRotation(), armOf(reference)) << "frame " << frame;
        }
        // Only the frame of the step is compared here: this clip is a frame behind, so its angle
        // differs from the reference's.
        if (armOf(late) != lateShown) lateSteps.push_back(frame);
        shown = ArmRotation();
        lateShown = armOf(late);
    }
    ASSERT_EQ(steps.size(), 4u);
    // A step of 1/20 s spans three frames of 1/60 s, so twelve frames hold four steps, three
    // frames apart.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 3);
    // The late animator started a frame after the other. Steps counted from each one's own start
    // would fall in different frames.
    EXPECT_EQ(lateSteps, steps);

    animator->poseStepSeconds = 0;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_FLOAT_EQ(ArmRotation(), armOf(reference)) << "unstepped again, frame " << frame;
    }

    animator->poseStepSeconds = 1.0f / 20;
    Frames(1);  // the first stepped frame shows its pose
    // Runs on until the pose changes, which leaves the animator right on a step. The next frame is
    // then certain to lie between steps, where a new pose would normally be held back.
    for (const float before = ArmRotation(); ArmRotation() == before;) Frames(1);  // a step
    animator->SetTrigger("Go");
    Frames(1);  // between steps
    EXPECT_FLOAT_EQ(ArmRotation(), -45) << "a new state is shown at once";
}

// Stepped, an animator tells the frame loop when its next step is due: a loop that waits
// until then, in frames of uneven length, shows every step, each the clip's own pose of that
// moment, and a frame that comes early (an input) shows none. Unstepped it asks for every
// frame; paused, for none.
TEST_F(AnimatorTest, TellsTheFrameLoopWhenItsNextStepIsDue) {
    // The arm turns 60 degrees in one second, so its angle divided by 60 is the clip's time in
    // seconds.
    controller->AddState("Sway", Turn(60, 1, true));
    Start();
    animator->poseStepSeconds = 1.0f / 20;
    Frames(1);
    // The clip's time then, from its pose, and the clock's.
    const double clipAt = ArmRotation() / 60.0, clockAt = Time::unscaledTime;
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        const double wait = FrameSchedule::nextDue() - Time::unscaledTime;
        ASSERT_GT(wait, 0);
        // A due time may not lie more than one step ahead; the small addition allows for rounding.
        ASSERT_LE(wait, 1.0 / 20 + 1e-9);
        const float before = ArmRotation();
        // Steps 1, 4 and 7 are reached in two halves. The first half stands for the early frame:
        // it shows nothing new and leaves the due time where it was, so the other half of the wait
        // remains.
        if (step % 3 == 1) {
            engine->Frame(wait / 2);
            EXPECT_FALSE(FrameSchedule::showedDueChange());
            EXPECT_FLOAT_EQ(ArmRotation(), before);
            EXPECT_NEAR(FrameSchedule::nextDue() - Time::unscaledTime, wait / 2, 1e-6);
            engine->Frame(wait / 2);
        } else {
            engine->Frame(wait);
        }
        EXPECT_FALSE(FrameSchedule::everyFrame());
        EXPECT_TRUE(FrameSchedule::showedDueChange());
        // Works out the clip's time from the clock alone and folds it into the one second loop. An
        // error that grew from step to step would leave the 0.01 degree tolerance, which is about
        // 0.17 ms at this speed.
        const double clip = std::fmod(clipAt + (Time::unscaledTime - clockAt), 1.0);
        EXPECT_NEAR(ArmRotation(), 60 * clip, 0.01);
    }

    animator->poseStepSeconds = 0;
    Frames(1);
    EXPECT_TRUE(FrameSchedule::everyFrame());
    // At speed 0 the pose cannot change, so the animator no longer asks for frames even though it
    // is unstepped.
    animator->speed = 0;
    Frames(1);
    EXPECT_FALSE(FrameSchedule::everyFrame());
    // The speed is still 0, so a stepped animator has no next step to announce either.
    animator->poseStepSeconds = 1.0f / 20;
    Frames(1);
    EXPECT_EQ(FrameSchedule::nextDue(), FrameSchedule::kNever);
}

}  // namespace
}  // namespace host
