#pragma once

#include "host/platformer/pickable_item.h"

namespace host {

/// A coin: picking it adds PointsToAdd points to the score.
class Coin : public PickableItem {
public:
    int PointsToAdd = 1;

protected:
    void Pick(GameObject* picker) override;
};

}  // namespace host
