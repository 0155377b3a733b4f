#include "level/pressure_plate.h"

#include "host/engine/tween.h"
#include "host/physics/collider2d.h"
#include "host/physics/layer_mask.h"

void PressurePlate::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other || !other->IsTouchingLayers(host::LayerMask::GetMask({"Player"}))) return;
    MovePart(-kTravel, &BaseTrap::enter);
}

void PressurePlate::OnTriggerExit2D(host::Collider2D* /*other*/) {
    MovePart(kTravel, &BaseTrap::exit);
}

void PressurePlate::MovePart(float deltaY, host::Responses<> BaseTrap::*then) {
    host::GameObject* part = mPressure.get();
    if (!part) {
        (this->*then).Invoke();
        return;
    }
    // Each move starts from wherever the part is now, so a quick step on and off ends level.
    host::Vector3 to = part->transform.position();
    to.y += deltaY;
    host::Ref<PressurePlate> self(this);
    host::Tween::Move(part, to, kMoveSeconds).OnComplete([self, then] {
        if (PressurePlate* plate = self.get()) (plate->*then).Invoke();
    });
}
