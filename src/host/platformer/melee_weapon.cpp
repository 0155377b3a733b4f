/*
 * Runs a melee swing as a timed damage area on a child object. Use starts the delay, Update counts
 * it down, switches the area on and then counts its active time. PlaceArea runs before each
 * activation and on every active frame, so position and damage settings are current when the area
 * appears.
 */
#include "host/platformer/melee_weapon.h"

#include "host/engine/scene.h"
#include "host/engine/time.h"
#include "host/physics/box_collider2d.h"
#include "host/platformer/character.h"
#include "host/platformer/damage_on_touch.h"

namespace host {

void MeleeWeapon::Awake() {
    GameObject* area = gameObject()->transform.Find("DamageArea");
    if (!area) {
        area = gameObject()->scene()->CreateGameObject("DamageArea", gameObject());
        area->SetActive(false);
    }
    area->layer = gameObject()->layer;
    auto* box = area->GetComponent<BoxCollider2D>();
    if (!box) box = area->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = AreaSize;
    auto* damage = area->GetComponent<DamageOnTouch>();
    if (!damage) damage = area->AddComponent<DamageOnTouch>();
    area_ = area;
    damage_ = damage;
    // Also covers a child that already existed and may have been active.
    area->SetActive(false);
}

bool MeleeWeapon::AreaActive() const { return area_ && area_->activeSelf(); }

void MeleeWeapon::Use() {
    if (!area_) return;
    delayLeft_ = InitialDelay;
    if (delayLeft_ <= 0) {
        // Zero would still count as pending in Update, which tests for >= 0, and would start the
        // swing a second time.
        delayLeft_ = -1;
        activeLeft_ = ActiveDuration;
        PlaceArea();
        area_->SetActive(true);
    }
}

void MeleeWeapon::PlaceArea() {
    GameObject* area = area_.get();
    if (!area) return;
    Character* owner = Owner();
    const bool right = !owner || owner->IsFacingRight();
    const Vector3 origin = owner ? owner->transform().position() : transform().position();
    area->layer = owner ? owner->gameObject()->layer : gameObject()->layer;
    if (auto* box = area->GetComponent<BoxCollider2D>()) box->size = AreaSize;
    // Copied at each placement, so a change to the weapon's fields reaches a swing in progress.
    if (DamageOnTouch* damage = damage_.get()) {
        damage->DamageCaused = DamageCaused;
        damage->TargetLayerMask = TargetLayerMask;
        damage->KnockbackForce = KnockbackForce;
        damage->KnockbackControlDelay = KnockbackControlDelay;
        damage->HitStopDuration = HitStopDuration;
        damage->SetOwner(owner ? owner->gameObject() : gameObject());
    }
    // For an owner at x 5 and an offset of 0.7, the area sits at 5.7 facing right and 4.3 facing
    // left.
    area->transform.SetPosition(
        {origin.x + (right ? AreaOffset.x : -AreaOffset.x), origin.y + AreaOffset.y, origin.z});
}

void MeleeWeapon::Update() {
    Weapon::Update();
    if (!area_) return;
    const float dt = Time::deltaTime;
    if (delayLeft_ >= 0) {
        delayLeft_ -= dt;
        if (delayLeft_ < 0) {
            activeLeft_ = ActiveDuration;
            PlaceArea();
            area_->SetActive(true);
        }
        // The frame that ends the delay takes nothing from the active time.
        return;
    }
    if (area_->activeSelf()) {
        PlaceArea();  // follow the owner's turns
        activeLeft_ -= dt;
        if (activeLeft_ <= 0) area_->SetActive(false);
    }
}

void MeleeWeapon::OnDisable() {
    Weapon::OnDisable();
    // Cancels a swing still waiting, so it does not appear after the weapon is enabled again.
    delayLeft_ = -1;
    if (area_) area_->SetActive(false);
}

}  // namespace host
