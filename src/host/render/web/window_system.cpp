#include "host/render/window_system.h"

namespace host {

// The page's canvas is the window.
bool WindowSystemPresent() { return true; }

}  // namespace host
