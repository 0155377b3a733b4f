#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/services/background_work.h"
#include "support/without_threads.h"

namespace host {
namespace {

// What a caller relies on whether or not the build has threads: every job started runs
// once, a pause holds jobs until resumed, a job that throws harms nothing.
TEST(BackgroundWork, EveryJobRunsOnceWithOrWithoutThreads) {
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "threads" : "no threads");
        std::optional<WithoutThreads> mode;
        if (!threads) mode.emplace();
        BackgroundWork work;
        std::mutex mutex;
        std::vector<std::string> ran;
        auto job = [&](std::string name) {
            return [&, name] {
                std::lock_guard lock(mutex);
                ran.push_back(name);
            };
        };
        work.Pause();
        work.Run(job("first"));
        work.Run([] { throw std::runtime_error("a failing job"); });
        work.Run(job("second"));
        {
            std::lock_guard lock(mutex);
            EXPECT_TRUE(ran.empty());  // held by the pause
        }
        work.JoinAll();
        std::sort(ran.begin(), ran.end());
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

        ran.clear();
        work.Run(job("unpaused"));
        work.JoinAll();
        EXPECT_EQ(ran, (std::vector<std::string>{"unpaused"}));
    }
}

TEST(BackgroundWork, WithoutThreadsJobsRunOnTheCallingThreadInTheirOrder) {
    WithoutThreads mode;
    BackgroundWork work;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> ran;
    work.Run([&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ran.push_back(1);
    });
    EXPECT_EQ(ran, std::vector<int>{1});  // at once: nothing else would ever run it

    work.Pause();
    work.Run([&] {
        ran.push_back(2);
        work.Run([&] { ran.push_back(4); });  // started by a held job: after the others
    });
    work.Run([&] { ran.push_back(3); });
    work.Resume();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace host
