#include "host/render/frame_pacer.h"

#include <thread>

namespace host {
namespace {

// A frame that vsync has already held to about the period must not sleep again, or it
// would miss the next refresh.
constexpr std::chrono::microseconds kTolerance{500};

}  // namespace

FramePacer::FramePacer(double framesPerSecond)
    : period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / framesPerSecond))),
      last_(std::chrono::steady_clock::now()) {}

double FramePacer::EndFrame() {
    const auto deadline = last_ + period_;
    if (std::chrono::steady_clock::now() + kTolerance < deadline)
        std::this_thread::sleep_until(deadline);
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace host
