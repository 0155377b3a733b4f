/*
 * Runs hit points through damage, death and revival. Damage either opens a protection window with
 * a flicker or hands over to Kill, and Revive undoes the death. Update counts down separate timers
 * for protection, flicker and deactivation. dead_ makes Damage, Kill and MakeInvulnerable do
 * nothing, and hidden_ remembers which renderers the flicker switched off.
 */
#include "host/platformer/health.h"

#include <algorithm>
#include <cmath>

#include "host/engine/time.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/damage_on_touch.h"
#include "host/platformer/points_event.h"
#include "host/render/sprite_renderer.h"

namespace host {

namespace {
constexpr float kFlickerPeriod = 0.1f;  // seconds per hidden/shown pair

// Visits the root's components first, then each child's subtree, including nested children.
template <class T>
void ForEachInTree(GameObject* root, const auto& fn) {
    for (T* t : root->GetComponents<T>()) fn(t);
    for (int i = 0; i < root->transform.childCount(); ++i)
        ForEachInTree<T>(root->transform.GetChild(i), fn);
}
}  // namespace

Health* Health::Of(GameObject* object) {
    for (GameObject* o = object; o; o = o->transform.parent())
        if (Health* health = o->GetComponent<Health>()) return health;
    return nullptr;
}

void Health::Awake() { current_ = InitialHealth; }

void Health::Start() {
    if (!changed_) current_ = InitialHealth;
}

void Health::Damage(int damage, GameObject* /*instigator*/, float flickerDuration,
                    float invincibilityDuration) {
    if (Invulnerable || dead_ || !isActiveAndEnabled()) return;
    changed_ = true;
    // Health stops at 0: 3 damage on 1 point gives 0, not -2.
    current_ = std::max(0, current_ - damage);
    if (current_ <= 0) {
        Kill();
        return;
    }
    Character* character = gameObject()->GetComponent<Character>();
    if (character) character->SetAnimatorTrigger(HurtTrigger);
    // Protection starts before OnHit, so with a positive duration a listener that deals damage
    // again is ignored.
    MakeInvulnerable(invincibilityDuration, flickerDuration);
    OnHit.Invoke();
}

void Health::MakeInvulnerable(float seconds, float flickerSeconds) {
    if (dead_) return;
    if (seconds > 0) {
        Invulnerable = true;
        // The longer window wins: 0.6 s left and 0.2 s asked keeps 0.6 s.
        invulnerableLeft_ = std::max(invulnerableLeft_, seconds);
    }
    if (flickerSeconds > flickerLeft_) {
        // The blink phase restarts only for a new flicker; extending a running one keeps its
        // rhythm.
        if (flickerLeft_ <= 0) flickerClock_ = 0;
        flickerLeft_ = flickerSeconds;
    }
}

void Health::Kill() {
    // A second Kill stops here, so the points and OnDeath come once per life.
    if (dead_) return;
    changed_ = true;
    current_ = 0;
    dead_ = true;
    invulnerableLeft_ = 0;
    Invulnerable = false;
    flickerLeft_ = 0;
    // Update restores renderers only while flickerLeft_ is positive, and it was just zeroed, so a
    // death in mid-blink must show them here.
    SetRenderersVisible(true);
    SetDamageAreasEnabled(false);
    if (Character* character = gameObject()->GetComponent<Character>()) {
        character->SetAnimatorTrigger(DeathTrigger);
        character->Disable();
        character->SetConditionState(Character::ConditionStates::Dead);
    }
    if (PointsWhenDestroyed != 0) PointsEvent::Trigger(PointsMethods::Add, PointsWhenDestroyed);
    if (DeactivateOnDeath) deactivateLeft_ = std::max(0.0f, DelayBeforeDeactivation);
    OnDeath.Invoke();
    if (DeactivateOnDeath && deactivateLeft_ <= 0) {
        deactivateLeft_ = -1;
        gameObject()->SetActive(false);
    }
}

void Health::Revive() {
    changed_ = true;
    current_ = InitialHealth;
    dead_ = false;
    Invulnerable = false;
    invulnerableLeft_ = 0;
    flickerLeft_ = 0;
    deactivateLeft_ = -1;
    SetRenderersVisible(true);
    SetDamageAreasEnabled(true);
    // Only the Dead condition is undone; a character in another condition keeps it.
    if (Character* character = gameObject()->GetComponent<Character>();
        character && character->ConditionState() == Character::ConditionStates::Dead) {
        character->SetConditionState(Character::ConditionStates::Normal);
        character->Enable();
    }
    OnRevive.Invoke();
}

void Health::Update() {
    const float dt = Time::deltaTime;
    if (invulnerableLeft_ > 0) {
        invulnerableLeft_ -= dt;
        // An Invulnerable flag set by hand, with no timer running, never reaches this and stays
        // set.
        if (invulnerableLeft_ <= 0) {
            invulnerableLeft_ = 0;
            Invulnerable = false;
        }
    }
    if (flickerLeft_ > 0) {
        flickerLeft_ -= dt;
        flickerClock_ += dt;
        // Each period starts hidden: at 0.03 s the sprites are off, at 0.07 s on. The step that
        // ends the flicker always shows them.
        const bool shown =
            flickerLeft_ <= 0 || std::fmod(flickerClock_, kFlickerPeriod) >= kFlickerPeriod / 2;
        SetRenderersVisible(shown);
    }
    // Zero still counts as pending, since -1 is the value for nothing due.
    if (deactivateLeft_ >= 0) {
        deactivateLeft_ -= dt;
        if (deactivateLeft_ < 0) gameObject()->SetActive(false);
    }
}

void Health::OnDisable() {
    flickerLeft_ = 0;
    SetRenderersVisible(true);
}

void Health::SetDamageAreasEnabled(bool enabled) {
    ForEachInTree<DamageOnTouch>(gameObject(), [&](DamageOnTouch* d) { d->SetEnabled(enabled); });
}

void Health::SetRenderersVisible(bool visible) {
    if (visible) {
        for (const Ref<SpriteRenderer>& r : hidden_)
            if (r) r->SetEnabled(true);
        hidden_.clear();
        return;
    }
    // Only what the flicker hid comes back: renderers the game switched off stay off.
    ForEachInTree<SpriteRenderer>(gameObject(), [&](SpriteRenderer* r) {
        // Skipping renderers already off also keeps repeated hidden frames from listing one twice.
        if (!r->enabled()) return;
        r->SetEnabled(false);
        hidden_.push_back(r);
    });
}

}  // namespace host
