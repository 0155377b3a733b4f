#pragma once

#include <memory>

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

class Sprite;

/// An interface picture: a sprite tinted by a colour, optionally drawn partly (fill amount)
/// or sliced.
class Image final : public Behaviour {
public:
    /// Simple stretches the art over the rect. Filled does too and shows only its left
    /// fillAmount. Sliced keeps the sprite's border (Sprite::border, or its art's) at the
    /// art's own size times the canvas scale: rounded corners stay round on any rect, the
    /// edges stretch along their side and the centre both ways; without a border it draws
    /// as Simple.
    enum class Type { Simple, Filled, Sliced };

    std::shared_ptr<Sprite> sprite;
    Color color;
    Type type = Type::Simple;
    float fillAmount = 1;  ///< 0..1, used when type is Filled
    bool raycastTarget = true;

    /// Sizes the RectTransform on the same object to the sprite's own size in reference
    /// pixels; nothing happens without a sprite, its art or a RectTransform.
    void SetNativeSize();
};

}  // namespace host
