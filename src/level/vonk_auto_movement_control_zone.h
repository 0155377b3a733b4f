#pragma once

#include <cstdint>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"

namespace host {
class CharacterAutoMovement;
class Collider2D;
}  // namespace host

/// What a zone does to the direction of an automatically running character.
enum class DirectionModes : std::int32_t {
    None = 0,
    Toggle = 1,
    ForceLeft = 2,
    ForceRight = 3,
    ForceStop = 4
};
/// What a zone does to whether that character runs or walks.
enum class RunModes : std::int32_t { None = 0, Toggle = 1, ForceRun = 2, ForceWalk = 3 };

/// A zone that turns, stops or speeds up a character that runs on its own.
class Vonk_AutoMovementControlZone : public host::Behaviour {
public:
    /// What the zone does to the runner's direction.
    DirectionModes DirectionMode = DirectionModes::Toggle;
    /// What the zone does to the runner's running.
    RunModes RunMode = RunModes::None;
    /// Invoked after a runner's movement was changed.
    host::Responses<> feedBack;

    /// The zone's own collider, made a trigger when the component wakes.
    host::Collider2D* zoneCollider() const { return _collider.get(); }
    /// The auto-movement ability of the last character that entered (nullptr when none).
    host::CharacterAutoMovement* characterAutoMovement() const {
        return _characterAutoMovement.get();
    }

    /// Takes the collider on its object and makes it a trigger.
    void Awake() override;
    /// Hands every entering collider to HandleCollision.
    void OnTriggerEnter2D(host::Collider2D* other) override;
    /// Applies the modes to the entering collider's runner; nothing for a non-runner.
    virtual void HandleCollision(host::Collider2D* collider);

protected:
    host::Ref<host::Collider2D> _collider;
    host::Ref<host::CharacterAutoMovement> _characterAutoMovement;
};
