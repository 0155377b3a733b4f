#include "host/render/window_system.h"

#include <cstdlib>
#include <initializer_list>

namespace host {

bool WindowSystemPresent() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace host
