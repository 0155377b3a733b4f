/*
 * Drives AnalyticsController through its dependency check, event logging, remote fetch and
 * shutdown, using the simulated host::AnalyticsService. Checks and fetches normally finish off the
 * main thread: PauseCompletions holds them back, WaitForCompletions lets them land, and Frames
 * then runs the main-thread part. Events enter through the static AnalyticsTracking calls, which
 * reach the controller while one exists, and are read back from AnalyticsService. The controller's
 * triggerFetchedData carries the outcome of a check or fetch to a later frame, which reports it
 * and removes the trigger.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_state/analytics_tracking.h"
#include "game_state/prefs.h"
#include "host/engine/scene_manager.h"
#include "host/platform/database.h"
#include "services/analytics_controller.h"
#include "services/services_fixture.h"
#include "support/without_threads.h"

namespace {

using host::AnalyticsParameter;
using host::AnalyticsService;

class AnalyticsControllerTest : public ServicesTest {
protected:
    // A controller whose first frame ran, so its dependency check has started.
    AnalyticsController* Make() {
        auto* controller =
            host::CreateGameObject("AnalyticsController")->AddComponent<AnalyticsController>();
        Frames(1);
        return controller;
    }
    // Returns with the check finished but no further frame run, so triggerFetchedData is still
    // present for tests that inspect it. The check uses EXPECT because gtest's ASSERT macros
    // return without a value and do not compile in a function that returns a pointer.
    AnalyticsController* MakeReady() {
        AnalyticsController* controller = Make();
        AnalyticsService::WaitForCompletions();
        EXPECT_TRUE(controller->analyticsInitialized);
        return controller;
    }
};

TEST_F(AnalyticsControllerTest, EventsBeforeTheDependencyCheckCompletesAreDropped) {
    // Must come before Make, whose frame starts the check. Otherwise the check could finish before
    // the "initing" state is observed.
    AnalyticsService::PauseCompletions();
    AnalyticsController* controller = Make();
    EXPECT_TRUE(controller->analyticsIniting);
    EXPECT_FALSE(controller->IsAnalyticsReady());

    AnalyticsTracking::TrackEvent("LevelCompleted", "CurrentLevel", "0");
    AnalyticsTracking::TrackEvent("LevelCompleted");
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(AnalyticsService::DependencyChecksStarted(), 1);  // still running: not restarted

    AnalyticsService::WaitForCompletions();
    EXPECT_TRUE(controller->analyticsInitialized);
    EXPECT_FALSE(controller->analyticsIniting);
    EXPECT_EQ(controller->dependencyStatus, host::DependencyStatus::Available);
    EXPECT_TRUE(AnalyticsService::IsAnalyticsCollectionEnabled());
    EXPECT_EQ(controller->appInstance, AnalyticsService::DefaultInstance());

    AnalyticsTracking::TrackEvent("LevelCompleted", "CurrentLevel", "0");
    const auto events = AnalyticsService::Logged();
    // Just the third call is stored: the two made during the check were dropped, not queued for
    // later.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"CurrentLevel", "0"}}));
    EXPECT_TRUE(log.Lines().empty());
}

// A build without threads (the browser's): the check completes on the main thread, so the
// events the game logs from its first frames on are all kept, and a fetch still ends.
TEST_F(AnalyticsControllerTest, WithoutThreadsNoEventIsLost) {
    // Has to be in place before Make, because the first frame already starts the check.
    WithoutThreads mode;
    AnalyticsController* controller = Make();
    // No WaitForCompletions is needed here: the single frame inside Make both starts and completes
    // the check.
    EXPECT_TRUE(controller->analyticsInitialized);
    EXPECT_EQ(controller->dependencyStatus, host::DependencyStatus::Available);
    AnalyticsTracking::TrackEvent("LevelStart", "CurrentLevel", "1");
    AnalyticsTracking::TrackEvent("LevelCompleted");
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"LevelStart", "LevelCompleted"}));
    EXPECT_EQ(AnalyticsService::DependencyChecksStarted(), 1);

    host::AsyncTask continuation = controller->FetchDataAsync();
    // One frame is enough for the fetch and its continuation to end, again without waiting on
    // another thread.
    Frames(1);
    EXPECT_TRUE(continuation.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(host::LogLevel::Debug, "Fetch completed successfully!"), 1);
}

TEST_F(AnalyticsControllerTest, AFailedCheckIsRetriedByTheNextTrackingCall) {
    // Without its table the store cannot pass the dependency check, which gives the failure this
    // test needs.
    stores.database->Exec("DROP TABLE analytics_events");
    AnalyticsController* controller = Make();
    AnalyticsService::WaitForCompletions();
    EXPECT_FALSE(controller->analyticsInitialized);
    EXPECT_FALSE(controller->analyticsIniting);
    EXPECT_EQ(controller->dependencyStatus, host::DependencyStatus::UnavailableOther);
    ASSERT_TRUE(controller->triggerFetchedData);
    // A failed check marks the trigger as well, so that it reports and goes away instead of
    // lingering until the retry.
    EXPECT_TRUE(controller->triggerFetchedData->isFetchedData);

    Frames(2);  // the trigger reports and is removed
    EXPECT_FALSE(controller->triggerFetchedData);

    AnalyticsService::Use(stores.database.get());  // the store is usable again
    AnalyticsService::PauseCompletions();          // keep the new check in flight
    // This call finds no usable controller state and starts the second check, but its own event is
    // lost. That is why only the event with level "2" is stored at the end.
    AnalyticsTracking::TrackEvent("LevelFail", "CurrentLevel", "1");
    EXPECT_EQ(AnalyticsService::DependencyChecksStarted(), 2);
    ASSERT_TRUE(controller->triggerFetchedData);  // a fresh trigger for the new check
    EXPECT_FALSE(controller->triggerFetchedData->isFetchedData);
    AnalyticsService::WaitForCompletions();
    AnalyticsTracking::TrackEvent("LevelFail", "CurrentLevel", "2");

    const auto events = AnalyticsService::Logged();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"CurrentLevel", "2"}}));
}

// Text, int and double values keep a matching type, with the int 3 widened to 64 bits. The other
// two become text: the 64-bit 7 is stored as "7" and true as "True". Comparing whole vectors also
// pins the order of the parameters.
TEST_F(AnalyticsControllerTest, DictionaryValuesBecomeTypedParametersInOrder) {
    MakeReady();
    AnalyticsTracking::TrackEvent("ShowRewardAds",
                                  AnalyticsArgs{{"position", std::string("lottery")},
                                                {"count", 3},
                                                {"ratio", 0.5},
                                                {"big", std::int64_t{7}},
                                                {"flag", true}});
    const auto events = AnalyticsService::Logged();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ShowRewardAds");
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"position", "lottery"},
                                                                     {"count", std::int64_t{3}},
                                                                     {"ratio", 0.5},
                                                                     {"big", "7"},
                                                                     {"flag", "True"}}));
}

TEST_F(AnalyticsControllerTest, BuyAndRetentionEventsSkipTheReadinessCheck) {
    // The check is held open for the whole test, so whatever is logged below got through without
    // the controller being ready.
    AnalyticsService::PauseCompletions();
    Make();
    Prefs::SetCountWatchVideo(4);

    // The last argument is the level. At 0 the purchase is not logged at all, while the same call
    // with 3 is stored with the level as the text "3".
    AnalyticsTracking::TrackEventBuy("Buy_Skin", "hero", "Coin", 0);
    EXPECT_TRUE(EventNames().empty());
    AnalyticsTracking::TrackEventBuy("Buy_Skin", "hero", "Coin", 3);
    AnalyticsTracking::TrackRetention("d7Retention", "5");

    const auto events = AnalyticsService::Logged();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{
                                        {"character", "hero"}, {"level", "3"}, {"type", "Coin"}}));
    EXPECT_EQ(events[1].name, "d7Retention");
    // The video count comes from Prefs, set to 4 above, and is stored as a number, whereas the
    // level remains text.
    EXPECT_EQ(events[1].parameters, (std::vector<AnalyticsParameter>{
                                        {"level", "5"}, {"Count_WatchVideo", std::int64_t{4}}}));
}

// Three calls are made before, during and after the controller's life. Only the middle one, level
// "2", may be stored, so early calls are not kept for a controller created later.
TEST_F(AnalyticsControllerTest, TheFrontDropsCallsWhileNoControllerExists) {
    AnalyticsTracking::TrackRetention("d1Retention", "1");
    AnalyticsController* controller = MakeReady();
    AnalyticsTracking::TrackRetention("d1Retention", "2");
    host::Destroy(controller->gameObject());
    // Lets the destruction take effect before the third call looks for a controller.
    Frames(1);
    AnalyticsTracking::TrackRetention("d1Retention", "3");
    const auto events = AnalyticsService::Logged();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters[0], AnalyticsParameter("level", "2"));
}

TEST_F(AnalyticsControllerTest, ADuplicateNeitherBindsNorStartsACheck) {
    AnalyticsController* first = Make();
    auto* second = host::CreateGameObject("Duplicate")->AddComponent<AnalyticsController>();
    // The Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the raw pointer "second" must no longer be used.
    host::Ref<host::GameObject> duplicateObject(second->gameObject());
    Frames(1);
    EXPECT_FALSE(duplicateObject);
    EXPECT_EQ(AnalyticsController::Instance(), first);
    EXPECT_EQ(AnalyticsService::DependencyChecksStarted(), 1);
    AnalyticsService::WaitForCompletions();
    // The surviving first controller must still log, and log once, after the duplicate is gone.
    AnalyticsTracking::TrackEvent("LevelRevive");
    EXPECT_EQ(EventNames(), std::vector<std::string>{"LevelRevive"});
}

TEST_F(AnalyticsControllerTest, QuitDisposesTheApplicationObject) {
    MakeReady();
    // Shutdown is what triggers the controller's quit handling. The service can still be queried
    // afterwards, which lets the disposed state be read.
    engine->Shutdown();
    EXPECT_TRUE(AnalyticsService::DefaultInstance()->disposed());
    EXPECT_EQ(log.Count(host::LogLevel::Error, "OnApplicationQuit"), 0);
}

TEST_F(AnalyticsControllerTest, AFailedDisposalAtQuitIsLogged) {
    MakeReady();
    // Makes the controller's own disposal at quit fail, since the object can be disposed only
    // once.
    AnalyticsService::DefaultInstance()->Dispose();  // someone else got there first
    engine->Shutdown();
    ASSERT_EQ(log.Count(host::LogLevel::Error, "OnApplicationQuit"), 1);
    // The expected line is the handler's name joined directly to the error text, and it must be
    // the last one logged.
    EXPECT_EQ(log.Lines().back().text,
              "OnApplicationQuitthe analytics application object was already disposed");
}

TEST_F(AnalyticsControllerTest, ARemoteFetchCompletesOnTheMainThreadAndRemovesTheTrigger) {
    AnalyticsController* controller = MakeReady();
    // Left over from the dependency check, as no frame has run since that completed. The fetch
    // below reports through it.
    ASSERT_TRUE(controller->triggerFetchedData);
    controller->SetDefaultRemoteConfig();
    host::AsyncTask continuation = controller->FetchDataAsync();
    AnalyticsService::WaitForCompletions();
    // The fetch itself has ended by now, but its continuation waits for the main thread and runs
    // in the next frame.
    EXPECT_FALSE(continuation.IsDone());
    EXPECT_FALSE(log.Contains("Fetch"));  // nothing is logged off the main thread

    Frames(1);
    EXPECT_TRUE(continuation.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(host::LogLevel::Debug, "Fetch completed successfully!"), 1);
    EXPECT_TRUE(
        log.Contains("Remote data loaded and ready (last fetch time 3/2/2026 9:30:00 AM)."));
    // The previous frame ran the continuation, and this one lets the trigger act on the result and
    // remove itself.
    Frames(1);
    EXPECT_FALSE(controller->triggerFetchedData);
}

TEST_F(AnalyticsControllerTest, FetchCompleteReportsEachOutcome) {
    AnalyticsController* controller = MakeReady();
    // The same trigger serves all the rows. That works because the loop runs no frame, and it is
    // during a frame that a marked trigger gets removed.
    RemoteConfigTrigger* trigger = controller->triggerFetchedData.get();
    ASSERT_TRUE(trigger);
    // 22:05 on the 24-hour clock, which the throttled row expects to see printed as 10:05:00 PM.
    const host::DateTime until = host::DateTime::FromCivil(2026, 3, 2, 22, 5, 0);
    struct Case {
        const char* name;
        host::LastFetchStatus status;
        host::FetchFailureReason reason;
        std::vector<std::string> lines;
        bool error;
    };
    // The task's own result and the reported fetch status are separate. In the pending row the
    // task completes, so the success line is logged first, yet the status is still Pending and the
    // row ends with the error flag set.
    const Case cases[] = {
        {"throttled",
         host::LastFetchStatus::Failure,
         host::FetchFailureReason::Throttled,
         {"Fetch encountered an error.", "Fetch throttled until 3/2/2026 10:05:00 PM"},
         true},
        {"error",
         host::LastFetchStatus::Failure,
         host::FetchFailureReason::Error,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"},
         true},
        {"failure without reason",
         host::LastFetchStatus::Failure,
         host::FetchFailureReason::None,
         {"Fetch encountered an error."},
         true},
        {"pending",
         host::LastFetchStatus::Pending,
         host::FetchFailureReason::None,
         {"Fetch completed successfully!", "Latest Fetch call still pending."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // Both flags are cleared by hand, or the values left by the previous row would decide the
        // checks below.
        trigger->isFetchedData = false;
        trigger->isFetchedDataError = false;
        // Sets the outcome of the next fetch only, so it has to precede FetchAsync in every row.
        host::RemoteConfig::SimulateNextFetch(c.status, c.reason, until);
        const host::AsyncTask task = host::RemoteConfig::FetchAsync(host::TimeSpan(0));
        AnalyticsService::WaitForCompletions();
        // Called directly with the finished task, so its log lines and flags can be checked at
        // once without running a frame.
        controller->FetchComplete(task);
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(trigger->isFetchedDataError.load(), c.error);
        // The two flags exclude each other: a row that expects the error flag must leave
        // isFetchedData false.
        EXPECT_NE(trigger->isFetchedData.load(), c.error);
    }

    log.Clear();
    // A task finished by hand as canceled, because none of the simulated fetches above produce
    // that status.
    host::AsyncTask canceled;
    canceled.Finish(host::AsyncTask::Status::Canceled);
    controller->FetchComplete(canceled);
    EXPECT_EQ(log.Lines().front().text, "Fetch canceled.");

    Frames(1);  // the trigger reports the error status and is removed
    EXPECT_FALSE(controller->triggerFetchedData);
}

}  // namespace
