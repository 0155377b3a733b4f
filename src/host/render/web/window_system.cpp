#include "host/render/window_system.h"

namespace host {

// The page's canvas is the window.
bool WindowSystemPresent() { return true; }

// The frame loop yields to the page between frames (see FramePacer): nothing to wait for.
bool WaitForWindowEvent(double) { return false; }

}  // namespace host
