/*
 * Switches its object off, on request or after LifeTime active seconds, counted afresh at each
 * activation; zero or less means no limit.
 */
#include "host/platformer/poolable_object.h"

#include "host/engine/time.h"

namespace host {

void PoolableObject::Destroy() { gameObject()->SetActive(false); }

void PoolableObject::OnEnable() {
    activeSeconds_ = 0;
    OnSpawnComplete.Invoke();
}

void PoolableObject::Update() {
    if (LifeTime <= 0) return;
    activeSeconds_ += Time::deltaTime;
    if (activeSeconds_ >= LifeTime) Destroy();
}

}  // namespace host
