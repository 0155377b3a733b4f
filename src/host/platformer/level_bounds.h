#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

/// The playable rectangle of a level map in world units; the camera stays inside it.
class LevelBounds : public Component {
public:
    Rect bounds;
};

}  // namespace host
