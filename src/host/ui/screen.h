#pragma once

#include "host/engine/math.h"

namespace host {

/// The screen in pixels and the part of it that is safe from notches and system bars.
/// Set by the window backend (or a test); headless runs keep the defaults.
struct Screen {
    static inline int width = 1920;
    static inline int height = 1080;
    static inline Rect safeArea{0, 0, 1920, 1080};

    static void Set(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace host
