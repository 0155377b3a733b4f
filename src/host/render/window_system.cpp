#include "host/render/window_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <thread>

#include <SDL.h>

namespace host {

bool WindowSystemPresent() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

bool WaitForWindowEvent(double seconds) {
    if (seconds <= 0 || !SDL_WasInit(SDL_INIT_EVENTS)) return false;
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    if (SDL_NumJoysticks() > 0) {
        // A gamepad is only heard by polling (SDL would poll every millisecond): look once
        // a frame's time, no later than the frame loop at its rate would.
        constexpr auto kLook = std::chrono::milliseconds(8);
        for (auto now = std::chrono::steady_clock::now(); now < until;
             now = std::chrono::steady_clock::now()) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
            std::this_thread::sleep_until(std::min(until, now + kLook));
        }
        return false;
    }
    // SDL counts whole milliseconds and may end a little early: the rest is slept.
    const int ms = static_cast<int>(std::ceil(seconds * 1000));
    if (SDL_WaitEventTimeout(nullptr, ms) == 1) return true;
    std::this_thread::sleep_until(until);
    return false;
}

}  // namespace host
