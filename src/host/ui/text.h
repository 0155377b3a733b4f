#pragma once

#include <string>

#include "host/engine/math.h"
#include "host/engine/object.h"

namespace host {

enum class TextAlignment { Left, Center, Right };

/// An interface text label.
class Text final : public Behaviour {
public:
    std::string text;
    Color color;
    float fontSize = 36;  ///< reference pixels
    TextAlignment alignment = TextAlignment::Center;
    /// Kept on one line: a text wider than its box is drawn smaller instead of wrapping
    /// (counters whose numbers grow).
    bool shrinkToFit = false;
};

}  // namespace host
