#include "host/platformer/checkpoint.h"

#include "host/physics/collider2d.h"
#include "host/platformer/character.h"

namespace host {

void Checkpoint::OnTriggerEnter2D(Collider2D* other) {
    // The hero's body touches; its sensors (a magnet's circle) do not.
    if (!isActiveAndEnabled() || reached_ || !other || !other->CompareTag("Player") ||
        other->isTrigger)
        return;
    reached_ = true;
    reached.Invoke(this);
}

void Checkpoint::SpawnPlayer(Character& character) {
    const Vector3 at = transform().position();
    character.RespawnAt({at.x, at.y}, true);
}

}  // namespace host
