#include "host/render/idle_frames.h"

#include <algorithm>

#include "host/engine/frame_schedule.h"

namespace host {

double IdleFrames::SecondsToNextFrame(double now, double secondsSinceInput, bool pictureChanged) {
    if (secondsSinceInput < kQuietSeconds || FrameSchedule::everyFrame()) return 0;
    if (pictureChanged) {
        // A change nobody told of: something moves on its own, every frame is drawn.
        if (!FrameSchedule::showedDueChange()) return 0;
        // Now and then the frame after a due change is drawn too, to catch that.
        if (++dueChanges_ % kLookEvery == 0) return 0;
    }
    return std::clamp(FrameSchedule::nextDue() - now, 0.0, kLongestWaitSeconds);
}

}  // namespace host
