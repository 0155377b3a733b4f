#pragma once

#include "host/engine/object.h"

/// Marks water in a map; it has no behaviour.
class WaterCulling : public host::Behaviour {};
