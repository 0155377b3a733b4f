#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class Animator;
class CharacterController;

/// The hub of a character (the hero, walkers, skeletons): its type, state and facing, the
/// animator it drives, and, for players, the input that feeds its abilities. Once per frame
/// it hands input to the abilities, runs them in component order and updates the animator.
class Character : public Behaviour {
public:
    enum class CharacterTypes { Player, AI };
    enum class ConditionStates { Normal, Frozen, Paused, Dead };

    CharacterTypes CharacterType = CharacterTypes::AI;
    std::string PlayerID = "Player1";
    /// The child flipped to face left (by negative x scale); the object itself when missing.
    std::string ModelName = "Model";
    /// Facing at Awake.
    bool StartFacingRight = true;
    std::string RunParameter = "isRun";
    std::string GroundedParameter = "isGrounded";
    std::string FallingParameter = "isFalling";
    /// The animator state a respawn starts in (the death pose must not linger).
    std::string RespawnState = "Idle";

    ConditionStates ConditionState() const { return state_; }
    void SetConditionState(ConditionStates state) { state_ = state; }

    /// The Animator on the object or its children, found at Awake.
    Animator* CharacterAnimator() const { return animator_.get(); }
    void SetCharacterAnimator(Animator* animator);
    /// Sets a trigger / bool on the animator when it has such a parameter.
    void SetAnimatorTrigger(std::string_view name);
    void SetAnimatorBool(std::string_view name, bool value);

    bool IsFacingRight() const { return facingRight_; }
    void Face(bool right);
    void Flip();

    /// The ability of type T on this object, or nullptr.
    template <class T>
    T* FindAbility() const {
        return gameObject()->GetComponent<T>();
    }

    /// A hit-stop: for that many seconds the character stands still mid-move (its
    /// controller holds, its abilities and its animation pause) and then goes on with the
    /// speed it had or was given meanwhile (a knock-back). Input still arrives, so a press
    /// during the stop is not lost. A longer stop already running is not shortened.
    void HitStop(float seconds);
    bool InHitStop() const { return hitStopLeft_ > 0; }
    /// Stops abilities and movement (gravity off) until UnFreeze.
    void Freeze();
    void UnFreeze();
    /// Revives Health, teleports, Normal state, object active, input back on.
    void RespawnAt(Vector2 position, bool facingRight);
    /// Stops input and walking (death, the finish); gravity still applies.
    void Disable();
    /// Input and abilities back on after Disable.
    void Enable();
    bool InputEnabled() const { return inputEnabled_; }

    /// Every enabled character (for AI that looks for the player).
    static const std::vector<Character*>& All();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void HandleInput();
    void EndHitStop();
    void UpdateAnimator();
    GameObject* Model() const;

    Ref<Animator> animator_;
    Ref<CharacterController> controller_;
    ConditionStates state_ = ConditionStates::Normal;
    bool facingRight_ = true;
    bool inputEnabled_ = true;
    float frozenGravityScale_ = 1;
    float hitStopLeft_ = 0;              // seconds of hit-stop left
    float animatorSpeedBeforeStop_ = 1;  // restored when the stop ends
};

}  // namespace host
