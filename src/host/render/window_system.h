#pragma once

namespace host {

/// Whether this platform has somewhere to open a window: on the desktop a display server
/// named by DISPLAY or WAYLAND_DISPLAY, in the browser always (the page's canvas).
bool WindowSystemPresent();

}  // namespace host
