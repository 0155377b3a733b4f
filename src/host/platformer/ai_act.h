#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/responses.h"

namespace host {

/// Every Interval seconds while a "Player" character is within Range (on x and on y),
/// invokes act (the designer wires bombs, weapon switches, attacks). The first act comes as
/// soon as the player is in range. A Character on this object that is dead acts no more.
class AIAct : public Behaviour {
public:
    float Interval = 1;
    /// Half-extents, world units, around this object.
    Vector2 Range{5, 3};
    Responses<> act;

    /// Whether a living Player character is within range now.
    bool PlayerInRange() const;

    void Update() override;

private:
    float sinceAct_ = 1e9f;
};

}  // namespace host
