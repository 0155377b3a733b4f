/*
 * Ends a task in each of three states on a worker thread, then tries to end it differently, and
 * checks through a copy taken beforehand that the first state stands.
 */
#include <thread>

#include <gtest/gtest.h>

#include "host/services/async_task.h"

namespace host {
namespace {

TEST(AsyncTask, TheFirstEndIsFinalAndEveryCopySeesIt) {
    using Status = AsyncTask::Status;
    const Status ends[] = {Status::RanToCompletion, Status::Faulted, Status::Canceled};
    for (const Status end : ends) {
        AsyncTask task;
        const AsyncTask copy = task;
        EXPECT_FALSE(copy.IsDone());
        std::thread worker([task, end]() mutable { task.Finish(end); });
        // Joining first guarantees that the worker's Finish comes before the conflicting one
        // below.
        worker.join();
        task.Finish(end == Status::Faulted ? Status::Canceled : Status::Faulted);  // ignored
        EXPECT_TRUE(copy.IsDone());
        EXPECT_EQ(copy.status(), end);
        EXPECT_EQ(copy.IsCompletedSuccessfully(), end == Status::RanToCompletion);
        EXPECT_EQ(copy.IsFaulted(), end == Status::Faulted);
        EXPECT_EQ(copy.IsCanceled(), end == Status::Canceled);
    }
}

}  // namespace
}  // namespace host
