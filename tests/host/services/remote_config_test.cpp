/*
 * Runs remote config fetches on the shared background work and checks the task, the recorded fetch
 * info and activation. Each test starts a fetch, waits with JoinAll, and only then reads results,
 * since the fetch may finish on another thread. The clock is overridden so that the fetch time can
 * be compared exactly.
 */
#include <gtest/gtest.h>

#include "host/services/background_work.h"
#include "host/services/remote_config.h"

namespace host {
namespace {

class RemoteConfigTest : public testing::Test {
protected:
    void SetUp() override { Clock::SetOverride(DateTime::FromCivil(2026, 3, 1, 9, 30, 0)); }
    void TearDown() override {
        // Jobs are drained before the reset and before the clock override goes, so a late fetch
        // cannot write into the next test's state or read the real time.
        BackgroundWork::Shared().JoinAll();
        RemoteConfig::Reset();
        Clock::ClearOverride();
    }
};

TEST_F(RemoteConfigTest, RemoteFetchSucceedsInTheBackgroundWithTheFetchTime) {
    RemoteConfig::SetDefaults({{"ads", "on"}});
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
    AsyncTask task = RemoteConfig::FetchAsync(TimeSpan(0));
    BackgroundWork::Shared().JoinAll();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const RemoteConfigInfo info = RemoteConfig::Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::None);
    EXPECT_EQ(info.fetchTime, DateTime::FromCivil(2026, 3, 1, 9, 30, 0));
    EXPECT_TRUE(RemoteConfig::Activate());
    // The first Activate took up the fetched values, so a second without another fetch returns
    // false.
    EXPECT_FALSE(RemoteConfig::Activate());  // nothing new
}

TEST_F(RemoteConfigTest, ASimulatedFailedFetchFaultsItsTaskOnce) {
    const DateTime until = DateTime::FromCivil(2026, 3, 1, 10, 0, 0);
    RemoteConfig::SimulateNextFetch(LastFetchStatus::Failure, FetchFailureReason::Throttled, until);
    AsyncTask failed = RemoteConfig::FetchAsync();
    BackgroundWork::Shared().JoinAll();
    EXPECT_TRUE(failed.IsFaulted());
    RemoteConfigInfo info = RemoteConfig::Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, until);

    // The simulated outcome was used up by the fetch above, so this one succeeds although the
    // throttle end of 10:00 is still ahead of the fixed 09:30 clock.
    AsyncTask next = RemoteConfig::FetchAsync();
    BackgroundWork::Shared().JoinAll();
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Success);
}

}  // namespace
}  // namespace host
