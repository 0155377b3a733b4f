#pragma once

#include <memory>

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

class Sprite;

/// An interface picture: a sprite tinted by a colour, optionally drawn partly (fill amount).
class Image : public Behaviour {
public:
    enum class Type { Simple, Filled };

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
