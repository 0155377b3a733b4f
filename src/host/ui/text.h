#pragma once

#include <string>

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

enum class TextAlignment { Left, Center, Right };

/// An interface text label.
class Text : public Behaviour {
public:
    std::string text;
    Color color;
    float fontSize = 36;  ///< reference pixels
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace host
