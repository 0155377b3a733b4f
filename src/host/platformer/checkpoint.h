#pragma once

#include "host/engine/object.h"
#include "host/engine/responses.h"

namespace host {

class Character;
class Collider2D;

/// A place the hero comes back to after dying. Its trigger, entered by a solid collider
/// tagged "Player", reports the checkpoint once, until Reset().
class Checkpoint : public Behaviour {
public:
    /// The order along the level; later checkpoints have higher numbers.
    int CheckpointOrder = 0;
    /// Whether reaching it makes it the current checkpoint even if a later one was reached.
    bool ForceAssignation = false;
    /// Invoked with this checkpoint when the hero reaches it.
    Responses<Checkpoint*> reached;

    /// Brings character back to life here, facing right.
    void SpawnPlayer(Character& character);
    bool IsReached() const { return reached_; }
    /// Lets it be reached again.
    void Reset() { reached_ = false; }

    void OnTriggerEnter2D(Collider2D* other) override;

private:
    bool reached_ = false;
};

}  // namespace host
