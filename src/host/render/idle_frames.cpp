#include "host/render/idle_frames.h"

#include <algorithm>

#include "host/engine/frame_schedule.h"

namespace host {

double IdleFrames::SecondsToNextFrame(double now, double secondsSinceInput, bool pictureChanged) {
    // A change nobody told of is looked at in the next frame; changing again there, it is
    // something moving on its own, and every frame is drawn a while (a label's clock that
    // ticks changes in one frame only).
    const bool untold = pictureChanged && !FrameSchedule::showedDueChange();
    if (untold && untoldBefore_) movingUntil_ = now + kHoldSeconds;
    untoldBefore_ = untold;
    if (movingUntil_ > now + kHoldSeconds) movingUntil_ = 0;  // a clock started again
    if (secondsSinceInput < kQuietSeconds || FrameSchedule::everyFrame() || untold ||
        now < movingUntil_)
        return 0;
    // Now and then the frame after a due change is drawn too, to catch such a change.
    if (pictureChanged && ++dueChanges_ % kLookEvery == 0) return 0;
    return std::clamp(FrameSchedule::nextDue() - now, 0.0, kLongestWaitSeconds);
}

}  // namespace host
