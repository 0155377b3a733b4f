/*
 * Moves a thrown object and takes it out of play once it hits something or grows too old. Enabling
 * it or giving it a direction goes through Launch, which resets age and hit state; Update then
 * ages it and, without gravity, moves it. Contacts only set a flag, which Update acts on.
 */
#include "host/platformer/projectile.h"

#include <cmath>

#include "host/engine/time.h"
#include "host/physics/collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/damage_on_touch.h"

namespace host {

void Projectile::Awake() {
    Rigidbody2D* body = gameObject()->GetComponent<Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<Rigidbody2D>();
    body->SetBodyType(UseGravity ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
    body->SetFreezeRotation(true);
    body_ = body;
}

void Projectile::SetDirection(Vector2 direction) {
    const float length = std::hypot(direction.x, direction.y);
    // A zero vector cannot be normalised and becomes right; (3, 4) has length 5 and becomes (0.6,
    // 0.8).
    Direction = length > 0 ? Vector2{direction.x / length, direction.y / length} : Vector2{1, 0};
    Launch();
}

void Projectile::SetOwner(GameObject* owner) {
    owner_ = owner;
    if (auto* damage = gameObject()->GetComponent<DamageOnTouch>()) damage->SetOwner(owner);
}

void Projectile::OnEnable() { Launch(); }

void Projectile::Launch() {
    age_ = 0;
    hit_ = false;
    if (Rigidbody2D* body = body_.get()) {
        body->SetBodyType(UseGravity ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
        // Without gravity the velocity is zero because Update moves the transform; a velocity as
        // well would move it twice.
        body->SetVelocity(UseGravity ? Direction * Speed : Vector2{});
    }
}

void Projectile::Update() {
    age_ += Time::deltaTime;
    // Hits wait for Update so the DamageOnTouch beside this hears the same contact first.
    if (hit_ || (LifeTime > 0 && age_ >= LifeTime)) {
        gameObject()->SetActive(false);
        return;
    }
    if (!UseGravity) {
        const Vector3 p = transform().position();
        const float step = Speed * Time::deltaTime;
        transform().SetPosition({p.x + Direction.x * step, p.y + Direction.y * step, p.z});
    }
}

void Projectile::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !isActiveAndEnabled()) return;
    GameObject* target = other->gameObject();
    // Climbs the parents, so a collider on a child of the owner is ignored too.
    for (const GameObject* o = target; o; o = o->transform.parent())
        if (o == owner_.get() || o == gameObject()) return;
    if (LayerMask::Bit(target->layer) & HitMask) hit_ = true;
}

void Projectile::OnCollisionEnter2D(Collider2D* other) { OnTriggerEnter2D(other); }

}  // namespace host
