/*
 * Checks the reminders that the game schedules as local notifications: which days and texts they
 * get, and that only a first start, after a wait of two seconds, sets them up. The tests put
 * settings in the preferences, create the component, run frames, then read the pending list, the
 * log and the stored flag. Reminders and flag live in one database, so some tests hook or obstruct
 * that database to show that both are written together or not at all. The last tests cover a
 * duplicate component and the events sent when a notification is opened.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "host/engine/scene_manager.h"
#include "host/platform/database.h"
#include "host/platform/device_id.h"
#include "host/platform/player_prefs.h"
#include "services/local_push.h"
#include "services/services_fixture.h"

namespace {

using host::LocalNotifications;
using host::ScheduledNotification;

class LocalPushTest : public ServicesTest {
protected:
    // Schedules nothing by itself: the first-start check runs only as the test goes on to run
    // frames.
    LocalPush* Make(const char* name = "LocalPush") {
        return host::CreateGameObject(name)->AddComponent<LocalPush>();
    }

    // Keeps the order of the list, so comparing titles also checks the order of the reminders.
    static std::vector<std::string> Titles(const std::vector<ScheduledNotification>& list) {
        std::vector<std::string> titles;
        for (const auto& n : list) titles.push_back(n.title);
        return titles;
    }

    std::vector<std::string> LogTexts() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) lines.push_back(line.text);
        return lines;
    }
};

TEST_F(LocalPushTest, FirstStartSchedulesTheDefaultRemindersTwoSecondsLater) {
    Make();
    // Just short of the two-second wait; the 0.2 s below step over it.
    Seconds(1.9);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_EQ(host::PlayerPrefs::GetInt("First_Local_Push"), 0);

    Seconds(0.2);
    const auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 6u);
    EXPECT_EQ(Titles(pending), (std::vector<std::string>{"Hurry up !", "Help me !!!", "Buzz!",
                                                         "Buzz!", "Buzz!", "Buzz!"}));
    EXPECT_EQ(pending[0].body, "The Rewards of Victory await you !");
    EXPECT_EQ(pending[5].body, " We missing you. Come back!");  // the space belongs to the body
    // Scheduled about 2 s after the start, at whole days from that moment.
    const host::DateTime scheduledAt = pending[0].dueLocal.AddDays(-1);
    EXPECT_GE(scheduledAt, kNow.AddSeconds(2));
    EXPECT_LE(scheduledAt, kNow.AddSeconds(3));
    const int days[] = {1, 3, 5, 7, 15, 30};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pending[i].dueLocal, scheduledAt.AddDays(days[i])) << i;
    EXPECT_EQ(host::PlayerPrefs::GetInt("First_Local_Push"), 1);

    const std::vector<std::string> lines = LogTexts();
    // Stops the test here if there are fewer lines, since the range below reads five of them.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{
                  "AddLocalPush.....", "Day Push:1,3,5,7,15,30", "Time:6",
                  "Create local push day:1,Content:Hurry up !;The Rewards of Victory await you !",
                  "CreatePush Id:1"}));
    // Ids number the reminders, not the days: the one for day 30 is Id 6.
    EXPECT_EQ(lines.back(), "CreatePush Id:6");
}

TEST_F(LocalPushTest, DayListsAndTexts) {
    struct Case {
        const char* name;
        const char* days;
        // The text for day 1 is under LocalPush2, one higher than the day. A semicolon parts title
        // from body, so "Come back;Now" gives "Come back" and "Now"; without one the whole text is
        // the title and the body is empty.
        std::vector<std::pair<const char*, const char*>> texts;  // stored LocalPushN values
        std::vector<int> expectedDays;
        std::vector<std::string> expectedTitles;
        std::vector<std::string> expectedBodies;
        // Counts the pieces left once empty ones are dropped, even those that schedule nothing:
        // "2,,4" gives 2, "0,5" also gives 2 for its single reminder, and "x,-1, 3 ,2.5" gives 4
        // though only the 3 is used.
        const char* timeLine;
    };
    const Case cases[] = {
        {"empty pieces dropped",
         "2,,4",
         {},
         {2, 4},
         {"Take a break!", "We need you help"},
         {" We is waiting ...", "Play right Now !"},
         "Time:2"},
        {"zero skipped", "0,5", {}, {5}, {"Buzz!"}, {" We missing you. Come back!"}, "Time:2"},
        {"not numbers skipped",
         "x,-1, 3 ,2.5",
         {},
         {3},
         {"Help me !!!"},
         {"There are many monsters here."},
         "Time:4"},
        {"every day from 5 on",
         "6,9,100",
         {},
         {6, 9, 100},
         {"Buzz!", "Buzz!", "Buzz!"},
         {" We missing you. Come back!", " We missing you. Come back!",
          " We missing you. Come back!"},
         "Time:3"},
        {"a stored text replaces its default",
         "1",
         {{"LocalPush2", "Come back;Now"}},
         {1},
         {"Come back"},
         {"Now"},
         "Time:1"},
        {"a text without a body",
         "1",
         {{"LocalPush2", "Just a title"}},
         {1},
         {"Just a title"},
         {""},
         "Time:1"},
        {"nothing to schedule", "", {}, {}, {}, {}, "Time:0"},
    };
    // One component serves all the cases, because SetLocalPush is called directly and doesn't wait
    // for the first-start check.
    LocalPush* push = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        host::PlayerPrefs::SetString("NotificationDay", c.days);
        // Must come before the case's own texts are stored: it clears what the previous case left,
        // so that the defaults apply again.
        host::PlayerPrefs::DeleteKey("LocalPush2");
        for (const auto& [key, text] : c.texts) host::PlayerPrefs::SetString(key, text);
        // Should be gone afterwards in every case, even the one with no days: a new schedule
        // replaces the old one whole.
        LocalNotifications::Schedule(kNow, "stale", "from an earlier schedule");

        push->SetLocalPush();  // no frame has run: the clock stands at kNow

        const auto pending = LocalNotifications::Pending();
        std::vector<int> days;
        std::vector<std::string> bodies;
        for (const auto& n : pending) {
            days.push_back(static_cast<int>((n.dueLocal - kNow).Days()));
            // The cast above cuts off any part of a day, so this makes sure that nothing was cut.
            EXPECT_EQ(n.dueLocal, kNow.AddDays(days.back()));
            bodies.push_back(n.body);
        }
        EXPECT_EQ(days, c.expectedDays);
        EXPECT_EQ(Titles(pending), c.expectedTitles);
        EXPECT_EQ(bodies, c.expectedBodies);
        EXPECT_TRUE(log.Contains(c.timeLine));
    }
}

TEST_F(LocalPushTest, LaterStartsScheduleAndCancelNothing) {
    // Marks the first start as done, so the reminder below must survive and no new one may join
    // it.
    host::PlayerPrefs::SetInt("First_Local_Push", 1);
    LocalNotifications::Schedule(kNow.AddDays(2), "kept", "from the first start");
    Make();
    Seconds(3);
    const auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "kept");
    EXPECT_FALSE(log.Contains("AddLocalPush"));
}

TEST_F(LocalPushTest, AFirstStartCutShortChecksAgainNextTime) {
    LocalPush* first = Make();
    // Ends inside the two-second wait, before anything is scheduled or the flag is set.
    Seconds(1);
    host::Destroy(first->gameObject());  // the application ends
    // Destroy takes effect with the next frame, so one must run before the old component is gone.
    Frames(1);
    EXPECT_EQ(host::PlayerPrefs::GetInt("First_Local_Push"), 0);

    Make();
    Seconds(2.1);
    EXPECT_EQ(LocalNotifications::Pending().size(), 6u);
}

TEST_F(LocalPushTest, TheScheduleAndItsFlagReachTheDiskInOneCommit) {
    // Each commit waits for the disk (synchronous=FULL): one per reminder stalled a frame.
    int commits = 0;
    // SQLite calls this at each commit on the connection. Returning 0 lets the commit go on; any
    // other value would turn it into a rollback. It is set after the stores are opened, so their
    // own set-up isn't counted.
    sqlite3_commit_hook(
        stores.database->Handle(),
        [](void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &commits);
    Make();
    Seconds(2.1);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(LocalNotifications::Pending().size(), 6u);
    EXPECT_EQ(host::PlayerPrefs::GetInt("First_Local_Push"), 1);
    // The hook holds the address of a local variable, so it must go before the test returns and
    // tear-down uses the database.
    sqlite3_commit_hook(stores.database->Handle(), nullptr, nullptr);
}

TEST_F(LocalPushTest, AScheduleThatFailsHalfWayKeepsTheOldOneAndIsDoneAgainNextStart) {
    // Saved before the failure, this value must outlast it: undoing the schedule may not take
    // other preferences along.
    host::PlayerPrefs::SetString("PlayerData", "saved before");
    LocalNotifications::Schedule(kNow.AddDays(2), "earlier", "kept until replaced whole");
    // The disk refuses the third new reminder.
    stores.database->Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON notifications "
        "WHEN (SELECT count(*) FROM notifications) >= 2 "
        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    // The trigger counts rows before each insert. The old reminder is deleted first, so the new
    // ones see 0, 1 and then 2, where the third is refused. Undoing everything must also bring the
    // deleted one back.
    Make();
    Seconds(2.1);
    const auto kept = LocalNotifications::Pending();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].title, "earlier");
    EXPECT_EQ(host::PlayerPrefs::GetInt("First_Local_Push"), 0);
    EXPECT_EQ(host::PlayerPrefs::GetString("PlayerData"), "saved before");

    stores.database->Exec("DROP TRIGGER refuse");
    // The old component has to go first, or the new one would count as a duplicate and remove its
    // own object.
    host::Destroy(LocalPush::Instance()->gameObject());  // the next start
    Frames(1);
    Make();
    Seconds(2.1);
    EXPECT_EQ(Titles(LocalNotifications::Pending()),
              (std::vector<std::string>{"Hurry up !", "Help me !!!", "Buzz!", "Buzz!", "Buzz!",
                                        "Buzz!"}));
    EXPECT_EQ(host::PlayerPrefs::GetInt("First_Local_Push"), 1);
}

TEST_F(LocalPushTest, ASecondComponentRemovesItsObject) {
    LocalPush* first = Make("first");
    LocalPush* second = Make("second");
    // Turns empty once the object is destroyed, while the plain pointer would dangle.
    host::Ref<host::GameObject> secondObject(second->gameObject());
    Seconds(2.1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(LocalPush::Instance(), first);
    EXPECT_EQ(LocalNotifications::Pending().size(), 6u);  // scheduled once
    // A single handler, so one opening isn't reported twice.
    EXPECT_EQ(LocalNotifications::OnLocalNotificationOpened().Count(), 1);
}

TEST_F(LocalPushTest, OpeningFromANotificationLogsLocalpushOpenWithTicks) {
    // A known moment in place of kNow, for the bounds on the ticks below.
    host::Clock::SetOverride(host::DateTime::FromCivil(2024, 6, 1, 12, 0, 0));
    LocalPush* push = Make();
    Frames(1);
    log.Clear();

    // The flag tells local (true) from remote (false). Both send an analytics event, but only the
    // local one writes a log line.
    LocalNotifications::SimulateOpened(" We missing you. Come back!", true);
    LocalNotifications::SimulateOpened("remote body", false);

    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"OnLocalNotificationOpened: We missing you. Come back!"}));
    const auto events = host::AnalyticsService::Logged();
    ASSERT_EQ(events.size(), 2u);
    // No frame has run since the openings, so the clock still gives the ticks that were stored.
    const std::int64_t ticks = host::Clock::UtcTicksSinceUnixEpoch();
    EXPECT_EQ(events[0].name, "localpushOpen");
    EXPECT_EQ(events[0].parameters, (std::vector<host::AnalyticsParameter>{
                                        {"deviceUniqueIdentifier", host::DeviceId::Get()},
                                        {"timeStamp", ticks},
                                        {"content", " We missing you. Come back!"}}));
    // With 10 million ticks a second, the roughly 1.717e9 seconds from 1970 to June 2024 make
    // about 1.717e16.
    EXPECT_GT(ticks, 17'000'000'000'000'000);  // ticks, not seconds: about 1.7e16 in 2024
    EXPECT_LT(ticks, 18'000'000'000'000'000);
    EXPECT_EQ(events[1].parameters[2], host::AnalyticsParameter("content", "remote body"));

    host::Destroy(push->gameObject());
    Frames(1);
    // With the component gone, neither kind may add an event: the count stays at the two from
    // before.
    LocalNotifications::SimulateOpened("after", true);
    LocalNotifications::SimulateOpened("after", false);
    EXPECT_EQ(host::AnalyticsService::Logged().size(), 2u);
    EXPECT_EQ(LocalNotifications::OnLocalNotificationOpened().Count(), 0);
    EXPECT_EQ(LocalNotifications::OnRemoteNotificationOpened().Count(), 0);
}

}  // namespace
