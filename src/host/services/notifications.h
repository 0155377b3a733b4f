#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform/clock.h"

namespace host {

class Database;

/// A reminder waiting to be shown.
struct ScheduledNotification {
    std::string id;
    /// Local time at which it is due, to the second.
    DateTime dueLocal;
    std::string title;
    std::string body;
};

/// A notification the player opened the game from.
struct OpenedNotification {
    std::string title;
    std::string body;
};

/// Subscribers to one kind of opened notification, called in subscription order.
class NotificationOpenedEvent {
public:
    using Handler = std::function<void(const OpenedNotification&)>;

    /// Returns a token for Unsubscribe (never 0).
    int Subscribe(Handler handler);
    /// Unknown tokens are ignored.
    void Unsubscribe(int token);
    /// A handler may unsubscribe (itself or others) while being called.
    void Invoke(const OpenedNotification& notification) const;
    int Count() const { return static_cast<int>(handlers_.size()); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextToken_ = 1;
};

/// Stand-in for the phone's local-notification facility: the schedule is the table
/// `notifications(id, due_local, title, body)` of the data folder's database (in memory
/// while there is none); nothing is shown on the desktop. Main thread only.
class LocalNotifications {
public:
    /// Where the schedule is kept from now on (creating the table when missing); nullptr
    /// keeps it in memory. The database must stay alive until replaced.
    static void Use(Database* database);
    /// The database the schedule is kept in, or nullptr while it is in memory: writes that
    /// belong with a schedule (its setup's flag) may join one transaction with it there.
    static Database* database();

    /// Removes every pending notification of the game.
    static void CancelAll();
    /// Adds a notification due at dueLocal (kept to the second); returns its identifier.
    static std::string Schedule(DateTime dueLocal, std::string_view title, std::string_view body);
    /// The pending notifications of the current schedule, soonest first (then in the order
    /// they were scheduled).
    static std::vector<ScheduledNotification> Pending();
    /// The same for a database (`vonk notifications`); none when it has no schedule table.
    static std::vector<ScheduledNotification> Pending(Database& database);
    /// `vonk notifications`: one JSON object per pending notification, e.g.
    /// `{"id":"1","due":"2026-03-02 09:30:00","title":"Hurry up !","body":"The Rewards…"}`.
    static std::vector<std::string> ReadAll(Database& database);
    /// "yyyy-MM-dd HH:mm:ss".
    static std::string FormatDue(DateTime dueLocal);

    static NotificationOpenedEvent& OnLocalNotificationOpened();
    static NotificationOpenedEvent& OnRemoteNotificationOpened();
    /// Fires the opened event of that kind as if the player had tapped a notification.
    static void SimulateOpened(std::string body, bool isLocal);

    /// Back to a fresh start (tests): no database, empty schedule, no subscribers.
    static void Reset();
};

}  // namespace host
