/*
 * Adds PointsToAdd through a points event once the base pick has run.
 */
#include "host/platformer/coin.h"

#include "host/platformer/points_event.h"

namespace host {

void Coin::Pick(GameObject* picker) {
    PickableItem::Pick(picker);
    PointsEvent::Trigger(PointsMethods::Add, PointsToAdd);
}

}  // namespace host
