#include <gtest/gtest.h>

#include "host/engine/frame_schedule.h"
#include "host/render/idle_frames.h"

using namespace host;

namespace {

/// What a frame told and showed.
struct Told {
    bool everyFrame = false;
    double dueIn = FrameSchedule::kNever;  // seconds after the frame's time
    bool showedDue = false;
};

double After(IdleFrames& idle, const Told& told, double sinceInput, bool pictureChanged,
             double now = 100) {
    FrameSchedule::BeginFrame();
    if (told.everyFrame) FrameSchedule::EveryFrame();
    if (told.dueIn != FrameSchedule::kNever) FrameSchedule::DueAt(now + told.dueIn);
    if (told.showedDue) FrameSchedule::ShowedDueChange();
    return idle.SecondsToNextFrame(now, sinceInput, pictureChanged);
}

}  // namespace

// A frame is followed at the frame rate (0) unless the player has left the game alone, nothing
// changes every frame and the picture changed only as told; then the next frame comes when
// the next change is due, at most kLongestWaitSeconds later.
TEST(IdleFrames, WaitsOnlyWhileNothingMovesThatWasNotTold) {
    constexpr double kQuiet = IdleFrames::kQuietSeconds, kMost = IdleFrames::kLongestWaitSeconds;
    const struct {
        const char* what;
        Told told;
        double sinceInput;
        bool pictureChanged;
        double wait;
    } cases[] = {
        {"just after input", {false, 0.04, false}, kQuiet - 0.1, false, 0},
        {"a tween running", {true, 0.04, false}, kQuiet, false, 0},
        {"a step due soon", {false, 0.04, false}, kQuiet, false, 0.04},
        {"a step shown, the next due", {false, 0.05, true}, kQuiet, true, 0.05},
        {"a timer due later", {false, 3, false}, 60, false, kMost},
        {"nothing due", {}, 60, false, kMost},
        {"a change nobody told of", {false, 0.04, false}, 60, true, 0},
        {"overdue", {false, -0.01, false}, 60, false, 0},
    };
    for (const auto& c : cases) {
        IdleFrames idle;
        EXPECT_NEAR(After(idle, c.told, c.sinceInput, c.pictureChanged), c.wait, 1e-9) << c.what;
    }
}

// Every kLookEvery shown steps the frame after one is drawn at the frame rate anyway, so that
// something moving between the steps (not told) is caught: changing untold in two frames in a
// row, every frame is drawn until it has been still for kHoldSeconds. A change untold in one
// frame alone (a label's clock ticking) costs one frame at the frame rate.
TEST(IdleFrames, LooksBetweenStepsAndDrawsEveryFrameWhileSomethingMovesUntold) {
    IdleFrames idle;
    const Told step{false, 0.05, true}, between{false, 0.034, false};
    double now = 100;
    int looks = 0;
    for (int i = 0; i < 3 * IdleFrames::kLookEvery; ++i, now += 0.05) {
        if (After(idle, step, 60, true, now) > 0) continue;
        ++looks;
        EXPECT_GT(After(idle, between, 60, false, now + 0.016), 0) << "still between: wait on";
    }
    EXPECT_EQ(looks, 3);

    EXPECT_EQ(After(idle, between, 60, true, now), 0) << "a label ticked";
    EXPECT_GT(After(idle, between, 60, false, now + 0.016), 0);
    EXPECT_GT(After(idle, step, 60, true, now + 0.034), 0);

    now += 1;
    EXPECT_EQ(After(idle, between, 60, true, now), 0);
    EXPECT_EQ(After(idle, between, 60, true, now + 0.016), 0) << "moving";
    EXPECT_EQ(After(idle, step, 60, true, now + 0.033), 0) << "moving beside the steps";
    EXPECT_EQ(After(idle, between, 60, false, now + 0.4), 0) << "held";
    EXPECT_GT(After(idle, step, 60, true, now + 0.016 + IdleFrames::kHoldSeconds), 0);
}
