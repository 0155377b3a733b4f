/*
 * Exercises the notification schedule and the events raised when a notification is opened. Both
 * are reached through static calls, so they outlive a single test and the fixture resets them on
 * either side. Scheduling goes to the store last given to Use, a database or, for null, memory,
 * while Pending and ReadAll can also read a database passed to them directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/platform/database.h"
#include "host/platform/preferences_factory.h"
#include "host/services/notifications.h"
#include "support/temp_folder.h"

namespace host {
namespace {

class LocalNotificationsTest : public testing::Test {
protected:
    void SetUp() override { LocalNotifications::Reset(); }
    void TearDown() override { LocalNotifications::Reset(); }
    test::TempFolder tmp;
};

const DateTime kMonday = DateTime::FromCivil(2026, 3, 2, 9, 30, 0);

TEST_F(LocalNotificationsTest, TheScheduleIsKeptInTheDataFolderAcrossRuns) {
    {
        // The inner block destroys the first stores before the folder is opened again, so the
        // later reads depend on what was saved there, not on live objects.
        Stores stores = OpenStores(tmp.Path());
        LocalNotifications::Use(stores.database.get());
        EXPECT_EQ(LocalNotifications::Schedule(kMonday.AddDays(3), "Help me !!!", "monsters"), "1");
        // A fraction of a second is not kept.
        EXPECT_EQ(LocalNotifications::Schedule(kMonday.AddDays(1).AddSeconds(0.75), "Hurry up !",
                                               "The Rewards"),
                  "2");
        // Use was given a raw pointer to a database that dies with this block, so it is detached
        // first.
        LocalNotifications::Use(nullptr);
    }
    Stores stores = OpenStores(tmp.Path());
    const auto pending = LocalNotifications::Pending(*stores.database);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, "2");  // soonest first
    // Scheduled for 09:30:00.75 on the next day, it comes back as exactly 09:30:00.
    EXPECT_EQ(pending[0].dueLocal, kMonday.AddDays(1));
    EXPECT_EQ(pending[0].title, "Hurry up !");
    EXPECT_EQ(pending[1].body, "monsters");
    EXPECT_EQ(
        LocalNotifications::ReadAll(*stores.database),
        (std::vector<std::string>{
            R"({"id":"2","due":"2026-03-03 09:30:00","title":"Hurry up !","body":"The Rewards"})",
            R"({"id":"1","due":"2026-03-05 09:30:00","title":"Help me !!!","body":"monsters"})",
        }));
}

TEST_F(LocalNotificationsTest, CancelAllEmptiesTheScheduleInEitherStore) {
    Stores stores = OpenStores(tmp.Path());
    // The cast gives both list elements the type Database*, without which the loop's braced list
    // could not be deduced.
    for (Database* database : {stores.database.get(), static_cast<Database*>(nullptr)}) {
        SCOPED_TRACE(database ? "sqlite" : "memory");
        LocalNotifications::Use(database);
        LocalNotifications::Schedule(kMonday, "a", "b");
        LocalNotifications::Schedule(kMonday, "c", "d");
        EXPECT_EQ(LocalNotifications::Pending().size(), 2u);
        LocalNotifications::CancelAll();
        EXPECT_TRUE(LocalNotifications::Pending().empty());
        // Identifiers start again in an emptied schedule.
        EXPECT_EQ(LocalNotifications::Schedule(kMonday, "e", ""), "1");
        // Each pass ends with an empty schedule, so the entry just added is not left behind in the
        // database.
        LocalNotifications::CancelAll();
    }
    LocalNotifications::Use(nullptr);
}

TEST_F(LocalNotificationsTest, ADatabaseWithoutTheTableHasNothingPending) {
    // Opened directly instead of through OpenStores, which leaves it without the schedule's table;
    // reading it must give an empty list.
    Database database(tmp / "other.sqlite");
    EXPECT_TRUE(LocalNotifications::Pending(database).empty());
}

TEST_F(LocalNotificationsTest, DueTimesAreWrittenWithTwoDigitFields) {
    EXPECT_EQ(LocalNotifications::FormatDue(DateTime::FromCivil(2026, 1, 5, 7, 3, 9)),
              "2026-01-05 07:03:09");
}

TEST_F(LocalNotificationsTest, OpenedEventsReachTheirOwnSubscribersUntilUnsubscribed) {
    std::vector<std::string> seen;
    NotificationOpenedEvent& local = LocalNotifications::OnLocalNotificationOpened();
    const int a =
        local.Subscribe([&](const OpenedNotification& n) { seen.push_back("a:" + n.body); });
    local.Subscribe([&](const OpenedNotification& n) { seen.push_back("b:" + n.body); });
    LocalNotifications::OnRemoteNotificationOpened().Subscribe(
        [&](const OpenedNotification& n) { seen.push_back("remote:" + n.body); });

    // The flag picks the event: true reaches the local subscribers, false the remote ones. Both
    // local handlers see "x" in subscription order, and after the first is removed only "b" sees
    // "z".
    LocalNotifications::SimulateOpened("x", true);
    LocalNotifications::SimulateOpened("y", false);
    local.Unsubscribe(a);
    local.Unsubscribe(12345);  // unknown: ignored
    LocalNotifications::SimulateOpened("z", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "b:x", "remote:y", "b:z"}));
}

TEST_F(LocalNotificationsTest, AHandlerMayUnsubscribeWhileBeingCalled) {
    NotificationOpenedEvent& local = LocalNotifications::OnLocalNotificationOpened();
    int calls = 0;
    int token = 0;
    // The handler captures token by reference because Subscribe returns its value only after the
    // lambda is built; a copy would still hold 0 and remove nothing.
    token = local.Subscribe([&](const OpenedNotification&) {
        ++calls;
        local.Unsubscribe(token);
    });
    LocalNotifications::SimulateOpened("x", true);
    // The first call removed the only handler, so this one finds none and calls stays at 1.
    LocalNotifications::SimulateOpened("x", true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(local.Count(), 0);
}

}  // namespace
}  // namespace host
