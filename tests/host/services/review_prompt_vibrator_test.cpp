/*
 * Checks the counters kept by two static services, the review prompt and the vibrator, resetting
 * each before and after so that no counts carry over between tests.
 */
#include <gtest/gtest.h>

#include "host/engine/log.h"
#include "host/services/review_prompt.h"
#include "host/services/vibrator_device.h"

namespace host {
namespace {

TEST(ReviewPrompt, CanBeRequestedOncePerRun) {
    ReviewPrompt::Reset();
    LogCapture log;
    EXPECT_TRUE(ReviewPrompt::CanRequest());
    ReviewPrompt::Request();
    EXPECT_FALSE(ReviewPrompt::CanRequest());
    // A repeated request is ignored: the count and the debug log both stay at one.
    ReviewPrompt::Request();
    EXPECT_EQ(ReviewPrompt::RequestCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Debug, "review"), 1);
    ReviewPrompt::Reset();
}

TEST(VibratorDevice, RecordsVibrationsAndCancels) {
    VibratorDevice::Reset();
    VibratorDevice::Vibrate(25);
    VibratorDevice::Vibrate(0);  // nothing to do
    VibratorDevice::Vibrate(40);
    VibratorDevice::Cancel();
    // Only 25 and 40 count; the zero-length call leaves both the total and the last duration
    // alone.
    EXPECT_EQ(VibratorDevice::Calls().vibrations, 2);
    EXPECT_EQ(VibratorDevice::Calls().lastMilliseconds, 40);
    EXPECT_EQ(VibratorDevice::Calls().cancels, 1);
    VibratorDevice::Reset();
}

}  // namespace
}  // namespace host
