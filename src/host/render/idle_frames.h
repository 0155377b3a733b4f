#pragma once

namespace host {

/// How long a window's real-time frame loop may wait for input after a frame instead of
/// drawing the next at the frame rate. It waits only while the player has left the game
/// alone for kQuietSeconds (what an input starts, such as a button's feedback, shows at full
/// rate), nothing changes in every frame (FrameSchedule), and the frame showed nothing new,
/// or only the change that was due (a stepped pose); then until the next change told, at
/// most kLongestWaitSeconds, so that what keeps its own time in Update (a label's clock of
/// seconds, a poll for finished work) is at most that late. A picture that changes while
/// nothing said it would brings the next frame at the frame rate; changing so in two frames
/// in a row (something moving on its own), every frame for kHoldSeconds after the last such
/// change, due changes or not. Every kLookEvery due changes
/// the frame after one is drawn at the frame rate anyway, to see whether something else moves
/// meanwhile.
class IdleFrames {
public:
    static constexpr double kQuietSeconds = 3;
    static constexpr double kLongestWaitSeconds = 0.05;
    static constexpr double kHoldSeconds = 0.5;
    static constexpr int kLookEvery = 10;

    /// After a frame whose Time::unscaledTime is now: the seconds from the frame's start to
    /// the next frame's, or 0 to keep the frame rate. pictureChanged: the frame showed
    /// something new (always true where that is unknown).
    double SecondsToNextFrame(double now, double secondsSinceInput, bool pictureChanged);

private:
    int dueChanges_ = 0;
    bool untoldBefore_ = false;  // the last frame changed untold
    double movingUntil_ = 0;
};

}  // namespace host
