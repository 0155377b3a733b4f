/*
 * Builds animated sprites, advances their animators by hand and checks what the renderer ends up
 * showing. The tests create an object through Thing, step it with Play, fire a trigger, and step
 * again before reading the state, sprite, colour or scale. A trigger is only set between steps, so
 * its effect is looked for after a further Play. Time moves for an object only when a test plays
 * it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "art_fixture.h"
#include "host/animation/animator.h"
#include "host/render/sprite_renderer.h"

namespace {

class WorldAnimationsTest : public ArtTest {
protected:
    /// An object showing first through an animator running controller.
    host::GameObject& Thing(std::shared_ptr<host::Sprite> first,
                            std::shared_ptr<const host::AnimatorController> controller) {
        host::GameObject* object = host::SceneManager::CurrentScene().CreateGameObject("thing");
        return AnimateSprite(*object, std::move(first), std::move(controller));
    }
    // Splits the time into ticks of at most a sixtieth of a second: 0.1 s becomes six. The last
    // tick takes what is left, and a rest of 1e-4 s or less is dropped, so float rounding adds no
    // stray tick. Zero or negative time ticks nothing.
    static void Play(host::GameObject& object, float seconds) {
        auto* animator = object.GetComponent<host::Animator>();
        for (; seconds > 1e-4f; seconds -= 1.0f / 60) animator->Tick(std::min(seconds, 1.0f / 60));
    }
    static std::shared_ptr<host::Sprite> Shown(host::GameObject& object) {
        return object.GetComponent<host::SpriteRenderer>()->sprite;
    }
};

TEST_F(WorldAnimationsTest, GateAndCageOpenOnTheirTriggerAndStayOpen) {
    const struct {
        const char* closed;
        const char* open;
        std::string_view trigger;
        std::shared_ptr<const host::AnimatorController> (*make)(std::shared_ptr<host::Sprite>,
                                                                std::shared_ptr<host::Sprite>);
    } cases[] = {
        {"gate/gate_closed", "gate/gate_open", WorldParameter::OpenGate, GateAnimatorController},
        {"cage/cage_closed", "cage/cage_open", WorldParameter::openCage, CageAnimatorController}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closed);
        const auto closed = WorldSprite(c.closed), open = WorldSprite(c.open);
        host::GameObject& thing = Thing(closed, c.make(closed, open));
        auto* animator = thing.GetComponent<host::Animator>();
        std::vector<std::string> events;
        // The listener keeps a reference to this pass's events, so the animator must not tick once
        // the pass is over.
        animator->onEvent.Add([&](const std::string& name) { events.push_back(name); });
        // Two seconds without a trigger show that the closed state does not run out by itself. The
        // listener is already attached, so an early event would spoil the exact list compared
        // below.
        Play(thing, 2);
        EXPECT_EQ(Shown(thing), closed) << "closed until told";
        animator->SetTrigger(c.trigger);
        Play(thing, 0.1f);
        EXPECT_TRUE(animator->IsInState("Opening"));
        // Long enough for the opening to finish, so the state must move on to Open with no second
        // trigger.
        Play(thing, 1);
        EXPECT_TRUE(animator->IsInState("Open"));
        EXPECT_EQ(Shown(thing), open);
        // Comparing the whole list catches a missing event as well as a repeated one.
        EXPECT_EQ(events, (std::vector<std::string>{"Opened"}));
        EXPECT_EQ(thing.transform.localScale, host::Vector3::one()) << "the bounce settles";
    }
}

TEST_F(WorldAnimationsTest, EnemiesAlternateTheirFramesAndFadeWhenDefeated) {
    const struct {
        const char* a;
        const char* b;
        std::shared_ptr<const host::AnimatorController> (*make)(std::shared_ptr<host::Sprite>,
                                                                std::shared_ptr<host::Sprite>);
    } cases[] = {{"enemies/walker_a", "enemies/walker_b", WalkerAnimatorController},
                 {"enemies/bat_up", "enemies/bat_down", BatAnimatorController}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        const auto a = WorldSprite(c.a), b = WorldSprite(c.b);
        host::GameObject& enemy = Thing(a, c.make(a, b));
        std::vector<std::shared_ptr<host::Sprite>> seen;
        for (int frame = 0; frame < 60; ++frame) {
            Play(enemy, 1.0f / 60);
            // Records changes only: frames a, a, b, b, a give three entries, so the four required
            // below mean at least three swaps. The empty test comes first because back() needs an
            // element.
            if (seen.empty() || seen.back() != Shown(enemy)) seen.push_back(Shown(enemy));
        }
        EXPECT_GE(seen.size(), 4u) << "two frames, swapping back and forth in a second";
        EXPECT_TRUE(seen[0] == a || seen[0] == b);
        enemy.GetComponent<host::Animator>()->SetTrigger(WorldParameter::Die);
        Play(enemy, 1);
        // The comparison is exact, so the fade must have reached zero within the second, not
        // merely come close.
        EXPECT_EQ(enemy.GetComponent<host::SpriteRenderer>()->color.a, 0);
    }
}

TEST_F(WorldAnimationsTest, SkeletonsLungeOnAttackAndWalkOn) {
    host::GameObject& skeleton =
        Thing(WorldSprite("enemies/skeleton_sword"), SkeletonAnimatorController());
    auto* animator = skeleton.GetComponent<host::Animator>();
    Play(skeleton, 0.3f);
    animator->SetTrigger(WorldParameter::Attack);
    Play(skeleton, 0.1f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    // Checked 0.8 s after the trigger: the lunge must end and return to walking by itself.
    Play(skeleton, 0.7f);
    EXPECT_TRUE(animator->IsInState("Walk"));
}

}  // namespace
