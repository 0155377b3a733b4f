#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Engine;

/// A length of time in 100-ns ticks (may be negative).
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

    constexpr std::int64_t Ticks() const { return ticks_; }
    /// Whole days, truncated toward zero (-1.5 days gives -1).
    constexpr std::int64_t Days() const { return ticks_ / kTicksPerDay; }
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

/// A calendar date and time of day without a zone, in 100-ns ticks since 0001-01-01 00:00:00
/// (proleptic Gregorian), up to 9999-12-31 23:59:59.9999999. Whether it is local time or UTC
/// is the caller's knowledge; Clock converts.
class DateTime {
public:
    /// MinValue.
    constexpr DateTime() = default;
    /// Throws std::out_of_range outside MinValue..MaxValue.
    explicit DateTime(std::int64_t ticks);

    static constexpr DateTime MinValue() { return {}; }
    static DateTime MaxValue();
    /// Throws std::invalid_argument for a date or time that does not exist (2026-02-29,
    /// 24:00, year 0).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    /// Whether FromCivil accepts these fields.
    static bool IsValidCivil(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);

    std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    /// The same day at 00:00:00.
    DateTime Date() const;

    /// Rounded to the nearest tick; throws std::out_of_range past MinValue or MaxValue.
    DateTime AddDays(double days) const;
    /// Rounded to the nearest tick; throws std::out_of_range past MinValue or MaxValue.
    DateTime AddSeconds(double seconds) const;
    DateTime AddTicks(std::int64_t ticks) const;

    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
    auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t ticks_ = 0;
};

/// "M/d/yyyy" (en-US short date, e.g. "12/3/2026"), whatever the machine's locale.
std::string FormatShortDate(DateTime value);
/// "M/d/yyyy h:mm:ss tt" (en-US general date with long time, e.g. "12/3/2026 11:59:59 PM").
std::string FormatGeneralDateLongTime(DateTime value);
/// Reads either form above (seconds optional, "AM"/"PM" in any case, or a 24-hour time
/// without them), ignoring surrounding spaces. nullopt for any other text or a date that
/// does not exist.
std::optional<DateTime> ParseDateTime(std::string_view text);
/// Reads "yyyy-MM-dd", optionally followed by 'T' or a space and "HH:mm" or "HH:mm:ss" (the
/// command line's `--now`). nullopt for any other text or a date that does not exist.
std::optional<DateTime> ParseIsoDateTime(std::string_view text);

/// The only reader of the wall clock in the program. Local time follows the C library's zone
/// (TZ). With an override set, time is the override moved on by Advance, so a run is
/// repeatable. Main thread only.
class Clock {
public:
    /// Local time now.
    static DateTime Now();
    static DateTime UtcNow();
    /// 100-ns ticks since 1970-01-01 00:00:00 UTC.
    static std::int64_t UtcTicksSinceUnixEpoch();

    /// From now on, local time is localNow (moved on only by Advance).
    static void SetOverride(DateTime localNow);
    /// Moves an override forward by seconds (the engine's unscaled frame delta); nothing
    /// without an override or for a delta that is not positive.
    static void Advance(double seconds);
    /// From now on each frame of the engine calls Advance with its unscaled seconds, so dates
    /// follow the game in repeatable runs. Call once per engine.
    static void FollowFrames(Engine& engine);
    static void ClearOverride();
    static bool HasOverride();

    /// Local time to UTC in the current zone; an hour skipped by a daylight-saving change
    /// is taken as the C library's mktime takes it.
    static DateTime LocalToUtc(DateTime local);
    static DateTime UtcToLocal(DateTime utc);
};

}  // namespace host
