#pragma once

#include "host/engine/object.h"
#include "host/engine/responses.h"

namespace host {

class Collider2D;

/// Something the hero picks up by touching it: its trigger collider, entered by a solid
/// collider tagged "Player", picks it once per activation (the hero's sensors do not pick).
class PickableItem : public Behaviour {
public:
    /// Invoked after Pick, before the object is switched off.
    Responses<> picked;
    /// Whether picking switches the object off.
    bool DisableObjectOnPick = true;

    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    /// Whether it was picked since it was last activated.
    bool IsPicked() const { return picked_; }

protected:
    /// What picking does (subclasses add their effect); picker is the touching object.
    virtual void Pick(GameObject* picker);

private:
    bool picked_ = false;
};

}  // namespace host
