#include "host/render/frame_pacer.h"

#include <SDL.h>

// web/glue/vonk_platform.js: suspends the program (ASYNCIFY) until the page's next
// animation frame (or, with fixed steps, only until the browser has drawn, read input and
// run its timers), and at most a frame's time when the page shows frames slower than that.
extern "C" void vonk_wait_frame(int onlyYield);

namespace host {

FramePacer::FramePacer(double framesPerSecond)
    : period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / framesPerSecond))),
      last_(std::chrono::steady_clock::now()) {
    // The frame's one yield to the browser is EndFrame's. SDL's own (a zero sleep after each
    // buffer swap, and SDL_Delay) would suspend the program a second time a frame, from
    // code that is not prepared to be suspended.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
}

double FramePacer::EndFrame() {
    // The browser holds the pace: its animation frames follow the display's refresh.
    vonk_wait_frame(fixedSteps_ ? 1 : 0);
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace host
