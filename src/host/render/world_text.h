#pragma once

#include <string>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/ui/text.h"

namespace host {

/// A line of text standing in the world (a label on a signpost), centred on its object and
/// drawn with the sprites in their order, in the interface's font. Sizes are world units,
/// so it grows and shrinks with the camera like the art around it; the object's scale
/// stretches it, its rotation is not applied.
class WorldText final : public Behaviour {
public:
    std::string text;
    Color color;
    float fontSize = 0.5f;  ///< world units (a tile is 1)
    /// The box the text is kept inside, world units; a wider text is drawn smaller.
    Vector2 size{2, 1};
    TextAlignment alignment = TextAlignment::Center;
    int sortingLayer = 0;  ///< as SpriteRenderer's
    int sortingOrder = 0;
};

}  // namespace host
