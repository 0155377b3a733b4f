#include "host/render/frame_pacer.h"

// web/glue/vonk_platform.js: suspends the program (ASYNCIFY) until the page's next
// animation frame, so the browser draws, reads input and runs its timers in between.
extern "C" void vonk_wait_frame();

namespace host {

FramePacer::FramePacer(double framesPerSecond)
    : period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / framesPerSecond))),
      last_(std::chrono::steady_clock::now()) {}

double FramePacer::EndFrame() {
    // The browser holds the pace: its animation frames follow the display's refresh.
    vonk_wait_frame();
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace host
