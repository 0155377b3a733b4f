/*
 * Keeps the notification schedule in one of two places: a table of the database given to Use, or a
 * vector in memory. Schedule, CancelAll and Pending check the same process-wide state to pick the
 * place, and changing it carries no entries across. Reads go through Pending, which sorts by due
 * time, and ReadAll turns its list into JSON lines. The opened events share that state object but
 * not the schedule: SimulateOpened runs their subscribers without looking at what is pending.
 */
#include "host/services/notifications.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "host/engine/log.h"
#include "host/platform/database.h"
#include "host/platform/preferences.h"

namespace host {
namespace {

struct State {
    Database* database = nullptr;
    std::vector<ScheduledNotification> memory;
    NotificationOpenedEvent localOpened;
    NotificationOpenedEvent remoteOpened;
};

// Built on first use. Reset assigns into this same object, so event references handed out earlier
// stay valid.
State& Self() {
    static State state;
    return state;
}

// Pending asks this first, because SQLite reports an error for a SELECT on a table that does not
// exist.
bool HasTable(Database& database) {
    Statement query(database,
                    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'notifications'");
    return query.Step();
}

// Seconds are what the schedule keeps; a later fraction would not survive the table.
DateTime ToSecond(DateTime value) {
    // Takes off the ticks past the last whole second, so 09:30:00.75 becomes 09:30:00. Both
    // storage places get this value and so sort alike.
    return value.AddTicks(-(value.Ticks() % TimeSpan::kTicksPerSecond));
}

void SortByDue(std::vector<ScheduledNotification>& list) {
    // Stable, so entries due in the same second stay in the order they were scheduled.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.dueLocal < b.dueLocal; });
}

}  // namespace

int NotificationOpenedEvent::Subscribe(Handler handler) {
    // Neither Unsubscribe nor Clear turns the counter back, so a token is not handed out again
    // after its handler is gone.
    const int token = nextToken_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void NotificationOpenedEvent::Unsubscribe(int token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void NotificationOpenedEvent::Invoke(const OpenedNotification& notification) const {
    // Looping over the copy means a handler removed during the event still receives it, while one
    // added meanwhile waits for the next.
    const auto handlers = handlers_;  // handlers may change the list
    for (const auto& [token, handler] : handlers) {
        // Calling an empty std::function would throw, so a subscriber without a function is passed
        // over.
        if (handler) handler(notification);
    }
}

void LocalNotifications::Use(Database* database) {
    State& s = Self();
    // Cleared before the table is created: if Exec throws, the schedule is already in memory mode.
    s.database = nullptr;
    if (!database) return;
    try {
        database->Exec(
            "CREATE TABLE IF NOT EXISTS notifications("
            "id TEXT NOT NULL, due_local TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL)");
        s.database = database;
    } catch (const PreferencesError& e) {
        Log::Error(fmt::format("the notification schedule stays in memory: {}", e.what()));
    }
}

Database* LocalNotifications::database() { return Self().database; }

void LocalNotifications::CancelAll() {
    State& s = Self();
    if (!s.database) {
        s.memory.clear();
        return;
    }
    s.database->Exec("DELETE FROM notifications");
}

std::string LocalNotifications::Schedule(DateTime dueLocal, std::string_view title,
                                         std::string_view body) {
    State& s = Self();
    const DateTime due = ToSecond(dueLocal);
    // Ids count up within a schedule; an emptied schedule starts again at 1.
    if (!s.database) {
        std::string id = std::to_string(s.memory.size() + 1);
        s.memory.push_back({id, due, std::string(title), std::string(body)});
        return id;
    }
    // Predicts the rowid SQLite will give the insert below. MAX is NULL on an empty table, which
    // COALESCE turns into 0: no rows give "1", rows up to 3 give "4".
    Statement next(*s.database, "SELECT COALESCE(MAX(rowid), 0) + 1 FROM notifications");
    next.Step();
    std::string id = std::to_string(next.ColumnInt64(0));
    Statement insert(*s.database,
                     "INSERT INTO notifications(id, due_local, title, body) VALUES(?, ?, ?, ?)");
    insert.Bind(1, id).Bind(2, FormatDue(due)).Bind(3, title).Bind(4, body).Run();
    return id;
}

std::vector<ScheduledNotification> LocalNotifications::Pending() {
    State& s = Self();
    if (s.database) return Pending(*s.database);
    auto list = s.memory;
    SortByDue(list);
    return list;
}

std::vector<ScheduledNotification> LocalNotifications::Pending(Database& database) {
    std::vector<ScheduledNotification> list;
    if (!HasTable(database)) return list;
    // Rowid order is scheduling order, which the stable sort below then keeps among equal due
    // times.
    Statement query(database,
                    "SELECT id, due_local, title, body FROM notifications ORDER BY rowid");
    while (query.Step()) {
        // A due text edited into something unreadable sorts first rather than vanishing.
        const DateTime due = ParseIsoDateTime(query.ColumnText(1)).value_or(DateTime::MinValue());
        list.push_back({query.ColumnText(0), due, query.ColumnText(2), query.ColumnText(3)});
    }
    SortByDue(list);
    return list;
}

std::vector<std::string> LocalNotifications::ReadAll(Database& database) {
    std::vector<std::string> lines;
    for (const ScheduledNotification& n : Pending(database)) {
        // The ordered variant writes keys as they were added; the plain json type would sort them
        // by name.
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["id"] = n.id;
        line["due"] = FormatDue(n.dueLocal);
        line["title"] = n.title;
        line["body"] = n.body;
        // A text edited into bytes that are not UTF-8 must not stop the listing.
        lines.push_back(
            line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    return lines;
}

std::string LocalNotifications::FormatDue(DateTime dueLocal) {
    // Schedule stores this text and Pending parses it back, so the layout must stay one that
    // ParseIsoDateTime reads; otherwise entries would come back as MinValue.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", dueLocal.Year(), dueLocal.Month(),
                       dueLocal.Day(), dueLocal.Hour(), dueLocal.Minute(), dueLocal.Second());
}

NotificationOpenedEvent& LocalNotifications::OnLocalNotificationOpened() {
    return Self().localOpened;
}

NotificationOpenedEvent& LocalNotifications::OnRemoteNotificationOpened() {
    return Self().remoteOpened;
}

// The subscribers run before this returns, and the notification they get has an empty title.
void LocalNotifications::SimulateOpened(std::string body, bool isLocal) {
    const OpenedNotification notification{{}, std::move(body)};
    (isLocal ? Self().localOpened : Self().remoteOpened).Invoke(notification);
}

// The token counters start again at 1 too, so a token from before must not be used to unsubscribe
// afterwards. Rows in the database are left as they are.
void LocalNotifications::Reset() { Self() = State{}; }

}  // namespace host
