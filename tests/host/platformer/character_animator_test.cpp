/*
 * Checks how a character drives an animator that sits on a child object. The tests build a small
 * controller in memory, attach it to the character, then move, hurt, kill or flip him and read
 * back the animator's parameters, its state or the child's scale. The rig lacks some triggers,
 * which lets one test check that asking for them logs no warning. The animator has to be attached
 * before the frames that are to be observed.
 */
#include <memory>

#include <gtest/gtest.h>

#include "host/animation/animator.h"
#include "host/animation/animator_controller.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/platformer/character.h"
#include "host/platformer/character_scene.h"
#include "host/platformer/health.h"

using namespace host;

namespace {

class CharacterAnimatorTest : public CharacterScene {
protected:
    /// An animator on a "Model" child with the hero's bools and a Jump trigger that leads
    /// to a "Jumping" state; no Attack, Hurt or Die parameter.
    Animator* Rig(Character* c) {
        auto controller = std::make_shared<AnimatorController>("Rig");
        using Type = AnimatorControllerParameterType;
        controller->AddParameter("isRun", Type::Bool);
        controller->AddParameter("isGrounded", Type::Bool);
        controller->AddParameter("isFalling", Type::Bool);
        controller->AddParameter("Jump", Type::Trigger);
        controller->AddState("Idle", nullptr);
        controller->AddState("Jumping", nullptr);
        // Jumping has no transition out, so once the trigger has fired the state stays there for a
        // test to see.
        controller->AddAnyStateTransition("Jumping").If("Jump");
        GameObject* model = CreateGameObject("Model", c->gameObject());
        auto* animator = model->AddComponent<Animator>();
        animator->SetController(controller);
        c->SetCharacterAnimator(animator);
        return animator;
    }
};

TEST_F(CharacterAnimatorTest, BoolsFollowTheMovementAndTriggersFire) {
    Ground();
    // Starts 2 units up, so the first frames show a fall; the half second after them leaves time
    // to land.
    Character* hero = MakeCharacter(0, 2);
    Animator* animator = Rig(hero);
    Frames(3);
    EXPECT_TRUE(animator->GetBool("isFalling"));
    EXPECT_FALSE(animator->GetBool("isGrounded"));
    Seconds(0.5);
    EXPECT_TRUE(animator->GetBool("isGrounded"));
    EXPECT_FALSE(animator->GetBool("isFalling"));
    EXPECT_FALSE(animator->GetBool("isRun"));
    Input().Simulate(InputAction::Right, true);
    Seconds(0.3);
    EXPECT_TRUE(animator->GetBool("isRun"));
    Input().Simulate(InputAction::Jump, true);
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Jumping"));
    EXPECT_FALSE(animator->GetBool("isGrounded"));
}

TEST_F(CharacterAnimatorTest, ParametersTheRigLacksAreSkippedSilently) {
    Ground();
    Character* hero = MakeCharacter(0, 0);
    Rig(hero);
    auto* health = hero->gameObject()->AddComponent<Health>();
    health->InitialHealth = 3;
    health->Revive();
    Frames(2);
    // Drops what the setup logged, so that only the hit and the kill are judged.
    log.Clear();
    // The hit takes 1 of 3, so he is still alive when Kill() follows and both missing triggers get
    // their turn.
    health->Damage(1, nullptr, 0.2f, 0.2f);  // "Hurt" is not on this rig
    health->Kill();                          // nor "Die"
    Seconds(0.3);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
}

TEST_F(CharacterAnimatorTest, FlipTurnsTheModelChildOnly) {
    Character* hero = MakeCharacter(0, 0);
    Rig(hero);
    hero->Face(false);
    // A negative x scale mirrors the model. The root's scale must stay positive, or everything
    // else under the character would be mirrored too.
    EXPECT_LT(hero->gameObject()->transform.Find("Model")->transform.localScale.x, 0);
    EXPECT_GT(hero->transform().localScale.x, 0);
    hero->Flip();
    EXPECT_TRUE(hero->IsFacingRight());
    EXPECT_GT(hero->gameObject()->transform.Find("Model")->transform.localScale.x, 0);
}

}  // namespace

TEST_F(CharacterAnimatorTest, RespawnStartsFromIdleNotTheDeathPose) {
    Ground();
    Character* hero = MakeCharacter(0, 2);
    Animator* animator = Rig(hero);
    // Works on a copy of the rig's controller, so Die and Death are added without changing the one
    // the animator is still using.
    auto controller = std::make_shared<AnimatorController>(*animator->runtimeAnimatorController());
    controller->AddParameter("Die", AnimatorControllerParameterType::Trigger);
    controller->AddState("Death", nullptr);
    controller->AddAnyStateTransition("Death").If("Die");
    animator->SetController(controller);
    // Reuses a Health the character already carries, so that a second one is not added beside it.
    auto* health = hero->gameObject()->GetComponent<Health>();
    if (!health) health = hero->gameObject()->AddComponent<Health>();
    Seconds(0.5);
    health->Kill();
    Frames(2);
    ASSERT_TRUE(animator->IsInState("Death"));
    hero->RespawnAt({0, 1}, true);
    Frames(2);
    // Death has no transition out, so only a reset of the animator on respawn can bring back Idle.
    EXPECT_TRUE(animator->IsInState("Idle"));
}
