#pragma once

#include "host/engine/object.h"

namespace host {

/// The root of an interface tree, drawn over the world in sorting order.
class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
};

}  // namespace host
