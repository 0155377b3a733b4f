#pragma once

#include <memory>

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

class Sprite;

/// Reference pixels of art per world unit: a 64 px tile is one unit.
inline constexpr float kReferencePixelsPerUnit = 64;

/// Draws a sprite in the world, centred on its object, one world unit per 64 reference
/// pixels of art, through the object's position, rotation and scale. Seen by the main
/// Camera; drawn by sorting layer, then sorting order (higher on top), then z (farther
/// first), then hierarchy order.
class SpriteRenderer final : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;  ///< tint; alpha is the opacity
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;  ///< coarse groups (background, level, foreground): lower draws first
    int sortingOrder = 0;  ///< order inside the layer
};

}  // namespace host
