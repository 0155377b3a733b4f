#pragma once

#include "host/platformer/pickable_item.h"

/// A heart pickup: more lives now, optionally more heart containers.
class ExtraLife : public host::PickableItem {
public:
    int NumberOfAddedLives = 1;
    int NumberOfAddedLivesContainers = 0;
    /// Also fills every container up to the (new) maximum.
    bool FillAllContainers = false;

protected:
    void Pick(host::GameObject* picker) override;
};
