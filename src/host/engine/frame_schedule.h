#pragma once

#include <limits>

namespace host {

/// What the next frame will have to do, as told during a frame by the parts that know:
/// something that changes in every frame (a tween, a sequence waiting for a frame, an
/// animation shown every frame, art still being made), or the real time of the next known
/// change (a timed wait, the next step of a stepped pose). A window's frame loop waits for
/// input until then rather than draw frames that would look the same (see IdleFrames).
/// The engine starts each frame's account and adds its own tweens, sequences and loads.
/// Main thread only.
class FrameSchedule {
public:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    /// Forgets the last frame's account (the engine, as a frame starts).
    static void BeginFrame() {
        everyFrame_ = false;
        showedDueChange_ = false;
        nextDue_ = kNever;
    }
    /// The next frame has something to do.
    static void EveryFrame() { everyFrame_ = true; }
    /// Something is due at this Time::unscaledTime.
    static void DueAt(double unscaledTime) {
        if (unscaledTime < nextDue_) nextDue_ = unscaledTime;
    }
    /// A change that was due (a stepped pose) was shown in this frame: the picture changed as
    /// told, not behind the schedule's back.
    static void ShowedDueChange() { showedDueChange_ = true; }

    static bool everyFrame() { return everyFrame_; }
    /// The earliest Time::unscaledTime told (kNever: none).
    static double nextDue() { return nextDue_; }
    static bool showedDueChange() { return showedDueChange_; }

private:
    static inline bool everyFrame_ = false;
    static inline bool showedDueChange_ = false;
    static inline double nextDue_ = kNever;
};

}  // namespace host
