/*
 * Runs the analytics service against memory and against a database in a temporary folder, with the
 * clock held at one moment so that stored times can be compared exactly. Events go in through
 * LogEvent and come back as JSON lines, as typed events or as trace lines. The service is static
 * and keeps only a pointer to the database, so a test must detach it before its stores are
 * destroyed. Dependency checks report from another thread, and tests wait for them before reading
 * the result.
 */
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): POSIX setenv

#include "host/engine/log.h"
#include "host/platform/clock.h"
#include "host/platform/database.h"
#include "host/platform/preferences_factory.h"
#include "host/services/analytics_service.h"
#include "support/temp_folder.h"

namespace host {
namespace {

// Sets TZ for one test and restores it, so UTC texts can be written out.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // The old value is copied into a string at once, since setenv may invalidate the pointer
        // getenv returned. No value means the variable was unset, which differs from set but
        // empty.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read the changed variable; local time conversions may otherwise keep
        // using the old zone.
        tzset();
    }
    ~ZoneScope() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            // A variable that wasn't set before is removed again, not left empty.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

class AnalyticsServiceTest : public testing::Test {
protected:
    void SetUp() override {
        AnalyticsService::Reset();
        // With TZ at UTC this moment is written as 2026-03-01T09:30:00Z.
        Clock::SetOverride(DateTime::FromCivil(2026, 3, 1, 9, 30, 0));
    }
    void TearDown() override {
        AnalyticsService::Reset();
        Clock::ClearOverride();
    }

    // Starts a check and waits for the status it reports, with the thread it reported on.
    DependencyStatus Check(std::thread::id* reportedOn = nullptr) {
        // -1 is no valid status and shows that the callback never ran. The thread id needs no
        // lock: it is written before the atomic store and read after the load that sees it.
        std::atomic<int> status{-1};
        std::thread::id thread;
        AnalyticsService::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            thread = std::this_thread::get_id();
            status = static_cast<int>(s);
        });
        // The callback holds references to the locals above, so this function must not return
        // before it has run.
        AnalyticsService::WaitForCompletions();
        EXPECT_NE(status.load(), -1) << "the callback did not run";
        if (reportedOn) *reportedOn = thread;
        return static_cast<DependencyStatus>(status.load());
    }

    test::TempFolder tmp;
    LogCapture log;
};

TEST_F(AnalyticsServiceTest, EventsAreAppendedToTheDataFolderDatabaseAndReadBackAsJsonLines) {
    ZoneScope utc("UTC");
    {
        // The inner scope closes the database before it is opened again below, so the events read
        // back come from the file and not from memory.
        Stores stores = OpenStores(tmp.Path());
        AnalyticsService::Use(stores.database.get());
        AnalyticsService::LogEvent("d7Retention", {{AnalyticsService::ParameterLevel, "3"},
                                                   {"Count_WatchVideo", std::int64_t{0}}});
        AnalyticsService::LogEvent("LevelCompleted", "CurrentLevel", "4");
        AnalyticsService::LogEvent("ratio", {{"x", 2.5}});
        AnalyticsService::LogEvent("Opened");
        // Detaches the service while the database still exists; the stores are destroyed at the
        // closing brace.
        AnalyticsService::Use(nullptr);
    }
    // Another run (`vonk analytics`) reads the file.
    Stores stores = OpenStores(tmp.Path());
    EXPECT_EQ(
        AnalyticsService::ReadAll(*stores.database),
        (std::vector<std::string>{
            R"({"event":"d7Retention","params":{"level":"3","Count_WatchVideo":0},"utc":"2026-03-01T09:30:00Z"})",
            R"({"event":"LevelCompleted","params":{"CurrentLevel":"4"},"utc":"2026-03-01T09:30:00Z"})",
            R"({"event":"ratio","params":{"x":2.5},"utc":"2026-03-01T09:30:00Z"})",
            R"({"event":"Opened","params":{},"utc":"2026-03-01T09:30:00Z"})",
        }));
    const std::vector<AnalyticsEvent> events = AnalyticsService::ReadEvents(*stores.database);
    ASSERT_EQ(events.size(), 4u);
    // Sequence numbers start at 1 and follow the order of logging, which the equal timestamps
    // couldn't show.
    EXPECT_EQ(events[0].seq, 1);
    EXPECT_EQ(events[3].seq, 4);
    // Parameter kinds survive the table: text stays text, integers stay integers.
    EXPECT_EQ(events[0].parameters,
              (std::vector<AnalyticsParameter>{{"level", "3"}, {"Count_WatchVideo", 0}}));
    EXPECT_EQ(events[2].parameters, (std::vector<AnalyticsParameter>{{"x", 2.5}}));
    EXPECT_EQ(events[0].utcTicks, Clock::UtcTicksSinceUnixEpoch());
    EXPECT_TRUE(log.Lines().empty());
}

// SetUp's reset leaves no database attached, and nothing is attached here.
TEST_F(AnalyticsServiceTest, WithoutADatabaseEventsStayInMemory) {
    AnalyticsService::LogEvent("a");
    AnalyticsService::LogEvent("b", "k", "v");
    const auto events = AnalyticsService::Logged();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "b");
    EXPECT_EQ(events[1].parameters, (std::vector<AnalyticsParameter>{{"k", "v"}}));
}

TEST_F(AnalyticsServiceTest, ADatabaseWithoutTheTableReadsAsNoEvents) {
    Database database(tmp / "other.sqlite");
    EXPECT_TRUE(AnalyticsService::ReadAll(database).empty());
}

TEST_F(AnalyticsServiceTest, TraceLinesListParametersInOrder) {
    struct Case {
        AnalyticsEvent event;
        const char* line;
    };
    // Values are written as they are, without quotes or escapes, so the leading space in the
    // content stays after its equals sign. The sequence number and the time don't appear in the
    // line.
    const Case cases[] = {
        {{1, "LevelCompleted", {}, 0}, "analytics LevelCompleted"},
        {{1, "d1Retention", {{"level", "3"}, {"Count_WatchVideo", 2}}, 0},
         "analytics d1Retention level=3 Count_WatchVideo=2"},
        {{1,
          "localpushOpen",
          {{"content", " We missing you."}, {"timeStamp", std::int64_t{17}}},
          0},
         "analytics localpushOpen content= We missing you. timeStamp=17"},
        {{1, "x", {{"d", 0.25}}, 0}, "analytics x d=0.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnalyticsService::TraceLine(c.event), c.line);
}

TEST_F(AnalyticsServiceTest, TracePrintsOneStdoutLinePerEventOnlyWhenOn) {
    // Capturing starts before tracing is switched on, so a line printed for the first event would
    // make the comparison fail.
    testing::internal::CaptureStdout();
    AnalyticsService::LogEvent("Silent");
    AnalyticsService::SetTrace(true);
    AnalyticsService::LogEvent("LevelFail", "CurrentLevel", "2");
    AnalyticsService::LogEvent("Opened");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "analytics LevelFail CurrentLevel=2\nanalytics Opened\n");
}

TEST_F(AnalyticsServiceTest, DependencyCheckReportsOnAWorkerThread) {
    std::thread::id reportedOn;
    EXPECT_EQ(Check(&reportedOn), DependencyStatus::Available);  // in memory
    // Callers can't assume their callback runs on the thread that started the check.
    EXPECT_NE(reportedOn, std::this_thread::get_id());

    Stores stores = OpenStores(tmp.Path());
    AnalyticsService::Use(stores.database.get());
    EXPECT_EQ(Check(), DependencyStatus::Available);

    // A store whose event table is gone cannot take events.
    stores.database->Exec("DROP TABLE analytics_events");
    EXPECT_EQ(Check(), DependencyStatus::UnavailableOther);
    AnalyticsService::Use(stores.database.get());  // recreates it
    EXPECT_EQ(Check(), DependencyStatus::Available);
    // One for each call of Check above: in memory, with the table, without it and with it
    // recreated. The failed check counts too.
    EXPECT_EQ(AnalyticsService::DependencyChecksStarted(), 4);
    // The stores end with this test body, before TearDown runs, so the service must let go of the
    // database here.
    AnalyticsService::Use(nullptr);
}

TEST_F(AnalyticsServiceTest, PausedCompletionsWaitForResume) {
    std::atomic<bool> reported{false};
    // Pausing comes before the check starts; the other way round, the callback could run before
    // the pause took effect.
    AnalyticsService::PauseCompletions();
    AnalyticsService::CheckAndFixDependenciesAsync([&](DependencyStatus) { reported = true; });
    // Gives the worker time to report if the pause didn't hold it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(reported.load());
    AnalyticsService::ResumeCompletions();
    // Resuming only allows the callback to run. The wait makes sure it has, and that it no longer
    // needs the local flag it refers to.
    AnalyticsService::WaitForCompletions();
    EXPECT_TRUE(reported.load());
}

TEST_F(AnalyticsServiceTest, TheApplicationObjectCanBeDisposedOnce) {
    AnalyticsApp* app = AnalyticsService::DefaultInstance();
    // Repeated calls return the same object, so disposing it through one pointer is seen by every
    // holder, and a second Dispose throws.
    EXPECT_EQ(app, AnalyticsService::DefaultInstance());
    app->Dispose();
    EXPECT_TRUE(app->disposed());
    EXPECT_THROW(app->Dispose(), std::logic_error);
}

}  // namespace
}  // namespace host
