#pragma once

#include <chrono>

namespace host {

/// Holds a windowed game to at most a frame rate without spinning: each frame sleeps out
/// what is left of its share. With vsync the present already waits, and nothing is added.
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = 60);

    /// Frames that step a fixed time (a replay): the desktop still holds them to the rate,
    /// so they can be watched; the browser only yields to it between them, as fast as it
    /// lets them run (a page that cannot show 60 frames a second would slow a replay).
    void SetFixedSteps(bool fixedSteps) { fixedSteps_ = fixedSteps; }

    /// Call once a frame, after presenting. Sleeps until the frame's share is used up and
    /// returns the real seconds since the previous call (the frame that just ended).
    double EndFrame();
    /// Real seconds since the last EndFrame returned: the frame's start on the game's clock.
    double SecondsSinceFrameStart() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - last_).count();
    }

private:
    std::chrono::steady_clock::duration period_;
    std::chrono::steady_clock::time_point last_;
    bool fixedSteps_ = false;
};

}  // namespace host
