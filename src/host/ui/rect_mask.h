#pragma once

#include "host/engine/object.h"

namespace host {

/// Clips everything under this object (itself included) to its rectangle: drawing and
/// pointers alike, so a row scrolled out of a list's viewport is neither seen nor tapped.
/// Masks nest: what lies under two masks is kept inside both.
class RectMask final : public Behaviour {};

}  // namespace host
