/*
 * Schedules a set of reminder notifications once and logs an analytics event when a notification
 * is opened. Awake keeps a single registered instance; Start subscribes to both opened events and
 * launches CheckFirstOpen, which waits, tests the stored flag and calls SetLocalPush. That splits
 * the configured day list, looks up a text for each usable day and passes title, body and delay to
 * CreatePush. The flag and the schedule are committed in one database transaction when one can be
 * opened.
 */
#include "services/local_push.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "game_state/analytics_events.h"
#include "game_state/game_config.h"
#include "host/engine/log.h"
#include "host/platform/clock.h"
#include "host/platform/database.h"
#include "host/platform/device_id.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences.h"
#include "host/services/analytics_service.h"
#include "host/services/notifications.h"

namespace {

constexpr const char* kFirstLocalPush = "First_Local_Push";
constexpr std::int64_t kSecondsPerDay = 86400;

// A missing separator makes find return npos, which min clamps to the text's end; start then
// passes size and the loop stops. "1,,3" gives "1" and "3", and an empty text gives no pieces.
std::vector<std::string> SplitDroppingEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer with optional surrounding white space and sign, as day lists have
// always been read.
std::optional<int> ParseDay(std::string_view piece) {
    while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsSpace(piece.back())) piece.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so the plus is dropped here.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be consumed: "3" and " +3 " give 3, while "3x", a lone "+" and a number
    // too large for int give nothing.
    if (error != std::errc() || end != piece.data() + piece.size() || piece.empty()) {
        return std::nullopt;
    }
    return value;
}

void LogOpened(const std::string& body) {
    host::AnalyticsService::LogEvent(
        AnalyticsEvents::LocalPushOpen,
        {{AnalyticsParams::DeviceUniqueIdentifier, host::DeviceId::Get()},
         {AnalyticsParams::TimeStamp, host::Clock::UtcTicksSinceUnixEpoch()},
         {AnalyticsParams::Content, body}});
}

}  // namespace

void LocalPush::Awake() {
    LocalPush* registered = instance_.get();
    if (registered && registered != this) {
        host::Destroy(gameObject());
        return;
    }
    instance_ = host::Ref<LocalPush>(this);
    host::DontDestroyOnLoad(gameObject());
}

void LocalPush::Start() {
    // A duplicate, already marked for removal in Awake, must not subscribe or schedule.
    if (instance_.get() != this) return;
    localToken_ = host::LocalNotifications::OnLocalNotificationOpened().Subscribe(
        [self = host::Ref<LocalPush>(this)](const host::OpenedNotification& n) {
            if (self) self->OnLocalNotificationOpened(n);
        });
    remoteToken_ = host::LocalNotifications::OnRemoteNotificationOpened().Subscribe(
        [self = host::Ref<LocalPush>(this)](const host::OpenedNotification& n) {
            if (self) self->OnRemoteNotificationOpened(n);
        });
    StartSequence(CheckFirstOpen());
}

void LocalPush::OnDestroy() {
    // A zero token means Start never subscribed, as in a duplicate, so there is nothing to undo.
    if (localToken_) host::LocalNotifications::OnLocalNotificationOpened().Unsubscribe(localToken_);
    if (remoteToken_) {
        host::LocalNotifications::OnRemoteNotificationOpened().Unsubscribe(remoteToken_);
    }
    localToken_ = remoteToken_ = 0;
}

host::Sequence LocalPush::CheckFirstOpen() {
    co_await host::Wait(2);
    if (host::PlayerPrefs::GetInt(kFirstLocalPush, 0) != 0) co_return;
    // The schedule and its flag reach the disk together, in one commit instead of one per
    // reminder (each a wait for the disk in the middle of a frame). A run that ends before
    // the commit, or a write that fails, keeps the schedule as it was and the flag unset, so
    // the next start schedules them again.
    std::optional<host::Transaction> together;
    // Opened before SetLocalPush so that its cancelling and scheduling fall inside the
    // transaction; with no database, or when opening fails, together stays empty and the reminders
    // are still scheduled.
    if (host::Database* database = host::LocalNotifications::database()) {
        try {
            together.emplace(*database);
        } catch (const host::PreferencesError& e) {
            host::Log::Warning(fmt::format("the reminders are saved one by one: {}", e.what()));
        }
    }
    SetLocalPush();
    host::PlayerPrefs::SetInt(kFirstLocalPush, 1);
    if (!together) co_return;
    try {
        together->Commit();
    } catch (const host::PreferencesError& e) {
        host::Log::Warning(
            fmt::format("the reminders are scheduled again at the next start: {}", e.what()));
    }
}

void LocalPush::SetLocalPush() {
    const std::string days = GameConfig::NotificationDay();
    host::Log::Debug("AddLocalPush.....");
    host::Log::Debug("Day Push:" + days);
    // Clearing first keeps a repeated run from leaving each reminder twice.
    host::LocalNotifications::CancelAll();
    const std::vector<std::string> pieces = SplitDroppingEmpty(days, ',');
    host::Log::Debug(fmt::format("Time:{}", pieces.size()));
    for (const std::string& piece : pieces) {
        const std::optional<int> day = ParseDay(piece);
        // An unreadable, zero or negative entry is skipped and the rest are still scheduled.
        if (!day || *day <= 0) continue;
        const std::string text = GetContent(*day);
        host::Log::Debug(fmt::format("Create local push day:{},Content:{}", *day, text));
        // "Hello;Come back" gives the title "Hello" and the body "Come back"; parts after the
        // second are ignored.
        const std::vector<std::string> parts = SplitDroppingEmpty(text, ';');
        const std::string title = parts.empty() ? std::string() : parts[0];
        const std::string body = parts.size() < 2 ? std::string() : parts[1];
        // The 64-bit constant widens the product, so a large day cannot overflow int; day 3 gives
        // 259200 seconds.
        CreatePush(title, body, *day * kSecondsPerDay);
    }
}

std::string LocalPush::GetContent(int index) {
    switch (index) {
        case 1:
            return GameConfig::LocalPush2();
        case 2:
            return GameConfig::LocalPush3();
        case 3:
            return GameConfig::LocalPush4();
        case 4:
            return GameConfig::LocalPush5();
        default:
            return GameConfig::LocalPush6();
    }
}

void LocalPush::CreatePush(const std::string& title, const std::string& body, std::int64_t second) {
    host::DateTime due;
    try {
        // A day count far enough ahead can exceed what the date type holds; that reminder is
        // dropped with a warning and SetLocalPush goes on to the next.
        due = host::Clock::Now().AddSeconds(static_cast<double>(second));
    } catch (const std::out_of_range&) {
        host::Log::Warning(fmt::format("CreatePush: {} s from now is past the calendar", second));
        return;
    }
    const std::string id = host::LocalNotifications::Schedule(due, title, body);
    host::Log::Debug("CreatePush Id:" + id);
}

void LocalPush::OnLocalNotificationOpened(const host::OpenedNotification& notification) {
    host::Log::Debug("OnLocalNotificationOpened:" + notification.body);
    LogOpened(notification.body);
}

void LocalPush::OnRemoteNotificationOpened(const host::OpenedNotification& notification) {
    LogOpened(notification.body);
}
