#pragma once

#include <string>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"

namespace host {

class SpriteRenderer;

/// Hit points of a character or a breakable thing: damage with an invulnerability window
/// and a flicker, knock-back through DamageOnTouch, death and revival.
class Health : public Behaviour {
public:
    int MaximumHealth = 1;
    int InitialHealth = 1;
    /// Set: damage is ignored. Damage sets it for its invincibility duration.
    bool Invulnerable = false;
    /// Enemies: the object deactivates DelayBeforeDeactivation seconds after death.
    bool DeactivateOnDeath = false;
    float DelayBeforeDeactivation = 0.5f;
    /// Points raised (PointsEvent Add) when this dies.
    int PointsWhenDestroyed = 0;
    std::string HurtTrigger = "Hurt";
    std::string DeathTrigger = "Die";
    /// After damage that did not kill; at death; at revival.
    Responses<> OnHit;
    Responses<> OnDeath;
    Responses<> OnRevive;

    int CurrentHealth() const { return current_; }
    void SetHealth(int health) {
        current_ = health;
        changed_ = true;
    }
    bool IsDead() const { return dead_; }
    /// Takes damage unless invulnerable or dead; flickerDuration and invincibilityDuration
    /// in seconds. Reaching 0 kills.
    void Damage(int damage, GameObject* instigator, float flickerDuration,
                float invincibilityDuration);
    /// Ignores damage for that many seconds, blinking for flickerSeconds (0: no blink); a
    /// longer protection already running is kept. Death and Kill end it.
    void MakeInvulnerable(float seconds, float flickerSeconds);
    /// Seconds of protection left (0 when none is timed).
    float InvulnerableSecondsLeft() const { return invulnerableLeft_; }
    void Kill();
    /// Back to InitialHealth, alive, damage areas on again.
    void Revive();
    /// The Health of the collider's object or of its nearest parent that has one.
    static Health* Of(GameObject* object);

    void Awake() override;
    /// Takes InitialHealth again when nothing changed the health since Awake (fields set
    /// after AddComponent count).
    void Start() override;
    void Update() override;
    /// Ends a flicker (a deactivated object comes back visible).
    void OnDisable() override;

private:
    void SetDamageAreasEnabled(bool enabled);
    void SetRenderersVisible(bool visible);

    int current_ = 1;
    bool dead_ = false;
    bool changed_ = false;        // damaged, killed, revived or set since Awake
    float invulnerableLeft_ = 0;  // seconds of damage-given invulnerability
    float flickerLeft_ = 0;
    float flickerClock_ = 0;
    float deactivateLeft_ = -1;                // seconds to deactivation after death (<0: none due)
    std::vector<Ref<SpriteRenderer>> hidden_;  // hidden by the flicker
};

}  // namespace host
