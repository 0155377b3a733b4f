#pragma once

#include "host/engine/ref.h"
#include "level/base_trap.h"

namespace host {
class Collider2D;
class GameObject;
}  // namespace host

/// A plate that sinks when pressed and rises when released. Its trigger area is on its own
/// object; the moving part is `mPressure`.
class PressurePlate : public BaseTrap {
public:
    /// How far the moving part goes down or up, in world units.
    static constexpr float kTravel = 0.35f;
    /// How long one move lasts, in seconds of game time.
    static constexpr float kMoveSeconds = 0.5f;

    /// The moving part of the plate. Without it the events fire at once.
    host::Ref<host::GameObject> mPressure;

    /// A collider touching something on the "Player" layer lowers the part, then `enter`.
    void OnTriggerEnter2D(host::Collider2D* other) override;
    /// Any collider leaving raises the part, then `exit`.
    void OnTriggerExit2D(host::Collider2D* other) override;

private:
    void MovePart(float deltaY, host::Responses<> BaseTrap::*then);
};
