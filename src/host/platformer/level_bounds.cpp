#include "host/platformer/level_bounds.h"
