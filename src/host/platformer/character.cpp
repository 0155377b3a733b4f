/*
 * Ties a character's input, abilities, animation and condition together. Update counts down a hit
 * stop, reads input, runs the abilities and last passes the resulting movement to the animator;
 * input and abilities run only in the Normal state. OnEnable and OnDisable keep a shared registry
 * of characters, which All exposes. A hit stop and a freeze each change a value of another
 * component and restore it from a saved copy when they end, and RespawnAt ends both before play
 * resumes.
 */
#include "host/platformer/character.h"

#include <algorithm>
#include <cmath>

#include "host/animation/animator.h"
#include "host/engine/time.h"
#include "host/input/input_manager.h"
#include "host/platformer/character_ability.h"
#include "host/platformer/character_auto_movement.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_handle_weapon.h"
#include "host/platformer/character_horizontal_movement.h"
#include "host/platformer/character_jump.h"
#include "host/platformer/health.h"

namespace host {

namespace {
// The list is built on first use, so it does not depend on the order in which statics are
// initialised.
std::vector<Character*>& Registry() {
    static std::vector<Character*> all;
    return all;
}
}  // namespace

// This is the live list, not a copy: enabling or disabling a character while looping over it
// changes the vector and invalidates the loop's iterators.
const std::vector<Character*>& Character::All() { return Registry(); }

void Character::Awake() {
    // Searches only when none is set, so an animator given earlier through SetCharacterAnimator is
    // kept.
    if (!animator_) animator_ = gameObject()->GetComponentInChildren<Animator>(true);
    controller_ = gameObject()->GetComponent<CharacterController>();
    facingRight_ = true;
    if (!StartFacingRight) Flip();
}

void Character::Start() {
    // A rig built after the character was added is found here.
    if (!animator_) animator_ = gameObject()->GetComponentInChildren<Animator>(true);
    if (!controller_) controller_ = gameObject()->GetComponent<CharacterController>();
}

void Character::OnEnable() {
    auto& all = Registry();
    // A character is entered once, however often this runs, so loops over All do not meet it
    // twice.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Character::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // A character hidden mid-stop (the finish, a pool) must not come back with its pose frozen.
    if (hitStopLeft_ > 0) EndHitStop();
}

// Erasing a character that is already gone from the registry does nothing, so this may follow an
// earlier OnDisable.
void Character::OnDestroy() { OnDisable(); }

void Character::SetCharacterAnimator(Animator* animator) { animator_ = animator; }

// An empty name or one the animator does not have is skipped silently, so rigs may lack some
// parameters.
void Character::SetAnimatorTrigger(std::string_view name) {
    Animator* animator = animator_.get();
    if (animator && !name.empty() && animator->HasParameter(name)) animator->SetTrigger(name);
}

void Character::SetAnimatorBool(std::string_view name, bool value) {
    Animator* animator = animator_.get();
    if (animator && !name.empty() && animator->HasParameter(name)) animator->SetBool(name, value);
}

GameObject* Character::Model() const {
    if (!ModelName.empty())
        if (GameObject* model = gameObject()->transform.Find(ModelName)) return model;
    return gameObject();
}

void Character::Flip() {
    facingRight_ = !facingRight_;
    Vector3& scale = Model()->transform.localScale;
    // Sets the sign from the magnitude rather than negating, so the size is kept and the result
    // depends on facingRight_ alone: 2 becomes -2 facing left, and -2 stays -2.
    scale.x = facingRight_ ? std::fabs(scale.x) : -std::fabs(scale.x);
}

void Character::Face(bool right) {
    if (right != facingRight_) Flip();
}

void Character::HitStop(float seconds) {
    if (seconds <= 0 || state_ == ConditionStates::Paused) return;
    if (CharacterController* mover = controller_.get()) mover->Hold(seconds);
    // Only the first of overlapping stops saves the speed; a second would save the 0 and leave the
    // animator halted afterwards.
    if (hitStopLeft_ <= 0) {
        if (Animator* animator = animator_.get()) {
            animatorSpeedBeforeStop_ = animator->speed;
            animator->speed = 0;
        }
    }
    // Overlapping stops do not add up: with 0.1 s left, a new stop of 0.05 s changes nothing and
    // one of 0.2 s extends it to 0.2.
    hitStopLeft_ = std::max(hitStopLeft_, seconds);
}

void Character::EndHitStop() {
    hitStopLeft_ = 0;
    if (Animator* animator = animator_.get()) animator->speed = animatorSpeedBeforeStop_;
}

void Character::Freeze() {
    // A dead character stays Dead; otherwise UnFreeze would bring it back to Normal.
    if (state_ == ConditionStates::Dead) return;
    state_ = ConditionStates::Frozen;
    if (CharacterController* mover = controller_.get()) {
        frozenGravityScale_ = mover->gravityScale;
        mover->gravityScale = 0;
        mover->SetForce({});
    }
}

void Character::UnFreeze() {
    // Thaws nothing but a Frozen character, so a stray call neither revives a dead one nor writes
    // a gravity scale that was not saved.
    if (state_ != ConditionStates::Frozen) return;
    state_ = ConditionStates::Normal;
    if (CharacterController* mover = controller_.get()) mover->gravityScale = frozenGravityScale_;
}

// Takes the controls away but leaves the state Normal, so abilities other than auto movement keep
// running. The walk is zeroed because HandleInput no longer updates it and the last direction
// would otherwise stay in force.
void Character::Disable() {
    inputEnabled_ = false;
    if (auto* walk = FindAbility<CharacterHorizontalMovement>()) walk->SetHorizontalMove(0);
    if (CharacterController* mover = controller_.get()) mover->SetHorizontalForce(0);
}

void Character::Enable() { inputEnabled_ = true; }

void Character::RespawnAt(Vector2 position, bool facingRight) {
    gameObject()->SetActive(true);
    // Must come before state_ is set to Normal below, since UnFreeze acts only on a Frozen
    // character and the gravity would remain at zero.
    if (state_ == ConditionStates::Frozen) UnFreeze();
    if (Health* health = gameObject()->GetComponent<Health>()) health->Revive();
    if (CharacterController* mover = controller_.get()) {
        mover->CollisionsOn();
        mover->SetEnabled(true);
        mover->Teleport(position);
    } else {
        transform().SetPosition({position.x, position.y, transform().position().z});
    }
    state_ = ConditionStates::Normal;
    inputEnabled_ = true;
    // The stop is ended here so that the animator has its speed back before RespawnState plays.
    if (hitStopLeft_ > 0) EndHitStop();
    Face(facingRight);
    for (CharacterAbility* ability : gameObject()->GetComponents<CharacterAbility>())
        ability->ResetAbility();
    if (Animator* animator = animator_.get(); animator && !RespawnState.empty()) {
        // A hit or a death pending at the moment of death must not replay after it.
        for (const char* trigger : {"Hurt", "Die"})
            if (animator->HasParameter(trigger)) animator->ResetTrigger(trigger);
        if (animator->runtimeAnimatorController()) animator->Play(RespawnState);
    }
}

void Character::HandleInput() {
    if (CharacterType != CharacterTypes::Player || !inputEnabled_) return;
    InputManager& input = InputManager::Main();
    auto* autoMove = FindAbility<CharacterAutoMovement>();
    // While auto movement drives, the horizontal input is ignored, but jump and attack are still
    // read.
    const bool autoDriven = autoMove && autoMove->AutoMove && autoMove->AbilityPermitted;
    if (auto* walk = FindAbility<CharacterHorizontalMovement>(); walk && !autoDriven)
        walk->SetHorizontalMove(input.GetHorizontal());
    if (auto* jump = FindAbility<CharacterJump>()) {
        if (input.WasPressed(InputAction::Jump)) jump->JumpStart();
        if (input.WasReleased(InputAction::Jump)) jump->JumpStop();
    }
    if (auto* weapon = FindAbility<CharacterHandleWeapon>())
        if (input.WasPressed(InputAction::Attack)) weapon->ShootStart();
}

void Character::Update() {
    if (hitStopLeft_ > 0) {
        hitStopLeft_ -= Time::deltaTime;
        if (hitStopLeft_ > 0) {
            // Presses are still read during the stop, so a jump asked for then reaches
            // CharacterJump; abilities and animator parameters wait.
            if (state_ == ConditionStates::Normal) HandleInput();
            return;
        }
        // On the frame the stop runs out, the rest of the update goes on as usual.
        EndHitStop();
    }
    if (state_ == ConditionStates::Normal) {
        HandleInput();
        const auto abilities = gameObject()->GetComponents<CharacterAbility>();
        // Auto movement decides the walk before the walk runs, whatever the component order.
        auto* autoMove = FindAbility<CharacterAutoMovement>();
        // This also requires inputEnabled_, so Disable halts auto movement too.
        if (autoMove && autoMove->AbilityPermitted && autoMove->isActiveAndEnabled() &&
            inputEnabled_)
            autoMove->ProcessAbility();
        for (CharacterAbility* ability : abilities) {
            // Auto movement is passed over here whether or not it ran above, so it never runs
            // twice in a frame.
            if (ability == autoMove || !ability->AbilityPermitted || !ability->isActiveAndEnabled())
                continue;
            ability->ProcessAbility();
        }
    }
    // Runs in each state, so a dead or frozen character's grounded and falling parameters stay
    // current.
    UpdateAnimator();
}

void Character::UpdateAnimator() {
    if (!animator_) return;
    CharacterController* mover = controller_.get();
    const bool grounded = mover && mover->IsGrounded();
    // Walking into a wall is standing still: the legs stop instead of running in place.
    const float vx = mover ? mover->Speed().x : 0;
    const bool blocked =
        mover && ((vx > 0 && mover->IsCollidingRight()) || (vx < 0 && mover->IsCollidingLeft()));
    // The small threshold keeps leftover drift from playing the run.
    const bool running = grounded && std::fabs(vx) > 0.1f && !blocked;
    SetAnimatorBool(RunParameter, running);
    SetAnimatorBool(GroundedParameter, grounded);
    SetAnimatorBool(FallingParameter, mover && mover->IsFalling());
}

}  // namespace host
