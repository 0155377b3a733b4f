#pragma once

namespace host {

/// Whether this platform has somewhere to open a window: on the desktop a display server
/// named by DISPLAY or WAYLAND_DISPLAY, in the browser always (the page's canvas).
bool WindowSystemPresent();

/// Waits up to that many seconds for an event of the window system (input, the window
/// moved or closed), leaving it queued; true when one came. Returns at once without SDL's
/// events, and in the browser, where the page's animation frames hold the pace.
bool WaitForWindowEvent(double seconds);

}  // namespace host
