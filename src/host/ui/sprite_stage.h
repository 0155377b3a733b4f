#pragma once

#include "host/engine/object.h"

namespace host {

/// Shows world sprites inside an interface rectangle, such as a character standing in a
/// popup: the SpriteRenderers below this object are drawn with its canvas, at its place in
/// the canvas's drawing order, as a camera centred on the rectangle's pivot would show
/// them with unitsHigh world units over the rectangle's height. Their transforms are in
/// world units from this object (y up), and the world pass leaves them out.
class SpriteStage final : public Behaviour {
public:
    float unitsHigh = 4;
};

}  // namespace host
