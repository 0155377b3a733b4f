#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class GameObject;
class ObjectPooler;
}  // namespace host

/// The flying bat's bomb dropper: the designer's wiring calls SpawnProjectile when the bat
/// drops a bomb; the bomb's fall and damage are the bomb's own behaviour.
class BatBomberAttack : public host::Behaviour {
public:
    /// Where bombs appear; the bat's own position when unset.
    host::Ref<host::GameObject> spawnPosition;
    /// The pool that supplies the bombs, found on the same object before the first frame.
    host::Ref<host::ObjectPooler> ObjectPooler;

    /// Whether a pool was found before the first frame.
    bool poolInitialized() const { return _poolInitialized; }

    /// Takes the pool on the same object (a one-kind pool wins over a several-kinds one);
    /// warns when there is neither.
    void Start() override;
    /// A bomb from the pool placed at spawnPosition and activated; nullptr when the pool
    /// gives none or the object is not poolable (logged as an error).
    host::GameObject* SpawnProjectile();

private:
    bool _poolInitialized = false;
};
