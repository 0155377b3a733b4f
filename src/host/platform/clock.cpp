/*
 * Represents dates as a count of 100 ns ticks from midnight on 1 January of year 1, and supplies
 * the current time from the system or from a settable override. Calendar fields are turned into a
 * day number and back by integer arithmetic, and the DateTime constructor checks the range of each
 * result. The parsers read through a small cursor and return nothing for bad text, whereas the
 * constructing and arithmetic functions throw. The override is one process-wide local time: Now
 * returns it directly, UtcNow converts it through the C library's zone rules, and Advance moves it
 * on.
 */
#include "host/platform/clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "host/engine/engine.h"

namespace host {
namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
constexpr std::int64_t kTicksPerMinute = kTicksPerSecond * 60;
constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at the end of a year and does not shift the
    // months before it. January and February belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives (-1 - 399) / 400 = -1, which keeps yoe within
    // 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5
    // = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, and 719468 moves day 0 from 1 March of year 0 to
    // 1970-01-01. For that date, 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, using the same March-based years and 400-year blocks.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 1970-01-01, doe is 135080, and (135080 -
    // 92 + 3 - 0) / 365 = 369, the year within its block.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get one year back: 1600 +
    // 369 + 1 = 1970.
    return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

// Negative (-719162), because year 1 lies before 1970; subtracting it turns a day number since
// 1970 into one since year 1.
constexpr std::int64_t kDaysBeforeYear1 = DaysFromCivil(1, 1, 1);
// The last tick of 31 December 9999: the day count includes that day, then one tick is taken off.
constexpr std::int64_t kMaxTicks =
    (DaysFromCivil(9999, 12, 31) - kDaysBeforeYear1 + 1) * kTicksPerDay - 1;
constexpr std::int64_t kUnixEpochTicks = -kDaysBeforeYear1 * kTicksPerDay;

// The month must be 1..12, since it indexes the table. Century years are leap only when divisible
// by 400: 2000 is, 1900 is not.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Ticks are not negative in a DateTime, so plain division already rounds down to the day.
Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / kTicksPerDay + kDaysBeforeYear1); }

// Rounds to the nearest tick and checks the size before the cast, because converting a double too
// large for int64 is undefined. The negated comparison also catches NaN. The limit itself may be
// rounded as a double, so AddTicks checks again in integers.
DateTime AddScaled(DateTime value, double amount, std::int64_t ticksPerUnit) {
    const double delta = std::round(amount * static_cast<double>(ticksPerUnit));
    if (!(std::fabs(delta) <= static_cast<double>(kMaxTicks))) {
        throw std::out_of_range("DateTime arithmetic leaves the representable range");
    }
    return value.AddTicks(static_cast<std::int64_t>(delta));
}

// Reads the C library's broken-down time (plus the sub-second part) as a DateTime.
DateTime FromTm(const std::tm& tm, std::int64_t subSecondTicks) {
    // tm counts years from 1900 and months from 0. FromCivil would throw on second 60.
    return DateTime::FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               std::min(tm.tm_sec, 59))  // a leap second reads as :59
        .AddTicks(subSecondTicks);
}

// Splits ticks since the Unix epoch into whole seconds and the rest, rounding down.
std::time_t FloorSeconds(std::int64_t unixTicks, std::int64_t& rest) {
    std::int64_t seconds = unixTicks / kTicksPerSecond;
    rest = unixTicks % kTicksPerSecond;
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    return static_cast<std::time_t>(seconds);
}

// While active, localNow replaces the system time; the UTC value is derived from it on request and
// not stored.
struct Override {
    bool active = false;
    DateTime localNow;
    // Fractions of a tick carried between Advance calls, so frame deltas add up exactly.
    double pendingTicks = 0;
};

Override g_override;

DateTime SystemUtcNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return DateTime(kUnixEpochTicks + static_cast<std::int64_t>(now.tv_sec) * kTicksPerSecond +
                    now.tv_nsec / 100);
}

// Reads fixed-culture date texts: digits and ASCII only, so the C locale never matters.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(Trim(text)) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    /// A number of minDigits..maxDigits ASCII digits.
    bool Number(int minDigits, int maxDigits, int& out) {
        int digits = 0;
        out = 0;
        while (digits < maxDigits && pos_ < text_.size() && IsDigit(text_[pos_])) {
            out = out * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        // A further digit is a failure, not the start of the next field: "123" read with a maximum
        // of 2 is refused instead of giving 12.
        return digits >= minDigits && (pos_ == text_.size() || !IsDigit(text_[pos_]));
    }

    bool Char(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    /// At least one space.
    bool Spaces() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        return pos_ > start;
    }

    /// "AM" or "PM" in any case: 0 for AM, 12 for PM, -1 for neither.
    int Designator() {
        // Setting bit 0x20 lowers an ASCII capital, so 'M' and 'm' compare alike. The length test
        // comes first because two characters are read.
        if (text_.size() - pos_ < 2 || (text_[pos_ + 1] | 0x20) != 'm') return -1;
        const char first = static_cast<char>(text_[pos_] | 0x20);
        if (first != 'a' && first != 'p') return -1;
        pos_ += 2;
        return first == 'p' ? 12 : 0;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
        while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
        return text;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Gives nullopt for well-formed text that names no real moment, such as 2/30/2024, where FromCivil
// alone would throw.
std::optional<DateTime> Checked(int year, int month, int day, int hour, int minute, int second) {
    if (!DateTime::IsValidCivil(year, month, day, hour, minute, second)) return std::nullopt;
    return DateTime::FromCivil(year, month, day, hour, minute, second);
}

}  // namespace

// The one range check behind every DateTime made from ticks; the field getters rely on the count
// not being negative.
DateTime::DateTime(std::int64_t ticks) : ticks_(ticks) {
    if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("DateTime ticks out of range");
}

DateTime DateTime::MaxValue() { return DateTime(kMaxTicks); }

bool DateTime::IsValidCivil(int year, int month, int day, int hour, int minute, int second) {
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValidCivil(year, month, day, hour, minute, second)) {
        throw std::invalid_argument(fmt::format("no such date and time: {}-{}-{} {}:{}:{}", year,
                                                month, day, hour, minute, second));
    }
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kDaysBeforeYear1;
    return DateTime(days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                    second * kTicksPerSecond);
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }
// Dividing gives whole hours since the start, which was a midnight, so the remainder by 24 is the
// hour of the day: 49 hours gives 1. Minutes and seconds work the same way.
int DateTime::Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay); }

DateTime DateTime::AddDays(double days) const { return AddScaled(*this, days, kTicksPerDay); }

DateTime DateTime::AddSeconds(double seconds) const {
    return AddScaled(*this, seconds, kTicksPerSecond);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Both sides are within ±kMaxTicks, so the sum cannot overflow.
    if (ticks < -kMaxTicks || ticks > kMaxTicks) {
        throw std::out_of_range("DateTime arithmetic leaves the representable range");
    }
    // The constructor rejects a sum below zero or past the maximum.
    return DateTime(ticks_ + ticks);
}

// Month and day are not padded, the year is padded to four digits: 3/7/2024.
std::string FormatShortDate(DateTime value) {
    return fmt::format("{}/{}/{:04}", value.Month(), value.Day(), value.Year());
}

std::string FormatGeneralDateLongTime(DateTime value) {
    const int hour = value.Hour();
    // Hours 0 and 12 both show as 12, so midnight is 12 AM, noon 12 PM and 13 is 1 PM. The part
    // below a second is dropped.
    return fmt::format("{} {}:{:02}:{:02} {}", FormatShortDate(value),
                       hour % 12 == 0 ? 12 : hour % 12, value.Minute(), value.Second(),
                       hour < 12 ? "AM" : "PM");
}

// Reads month/day/year, then optionally a time with optional seconds and AM or PM. Without a
// designator the hour is on the 24-hour clock, so 13:05 is accepted but 13:05 PM is not.
std::optional<DateTime> ParseDateTime(std::string_view text) {
    Cursor in(text);
    int month = 0, day = 0, year = 0;
    if (!in.Number(1, 2, month) || !in.Char('/') || !in.Number(1, 2, day) || !in.Char('/') ||
        !in.Number(4, 4, year)) {
        return std::nullopt;
    }
    if (in.AtEnd()) return Checked(year, month, day, 0, 0, 0);
    int hour = 0, minute = 0, second = 0;
    if (!in.Spaces() || !in.Number(1, 2, hour) || !in.Char(':') || !in.Number(2, 2, minute)) {
        return std::nullopt;
    }
    // Seconds may be left out, but a second colon must be followed by exactly two digits.
    if (in.Char(':') && !in.Number(2, 2, second)) return std::nullopt;
    if (!in.AtEnd()) {
        // The result is ignored because the space before the designator is optional.
        in.Spaces();
        const int offset = in.Designator();
        // With a designator the hour is on the 12-hour dial: 12 AM is midnight.
        if (offset < 0 || !in.AtEnd() || hour < 1 || hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13.
        hour = hour % 12 + offset;
    }
    return Checked(year, month, day, hour, minute, second);
}

// Every field has a fixed width, and the date and time are separated by one T or one space.
// Fractions and zone suffixes are refused, so a trailing Z gives nullopt.
std::optional<DateTime> ParseIsoDateTime(std::string_view text) {
    Cursor in(text);
    int year = 0, month = 0, day = 0;
    if (!in.Number(4, 4, year) || !in.Char('-') || !in.Number(2, 2, month) || !in.Char('-') ||
        !in.Number(2, 2, day)) {
        return std::nullopt;
    }
    int hour = 0, minute = 0, second = 0;
    if (!in.AtEnd()) {
        if (!in.Char('T') && !in.Char(' ')) return std::nullopt;
        if (!in.Number(2, 2, hour) || !in.Char(':') || !in.Number(2, 2, minute)) {
            return std::nullopt;
        }
        if (in.Char(':') && !in.Number(2, 2, second)) return std::nullopt;
        if (!in.AtEnd()) return std::nullopt;
    }
    return Checked(year, month, day, hour, minute, second);
}

DateTime Clock::Now() { return g_override.active ? g_override.localNow : UtcToLocal(UtcNow()); }

DateTime Clock::UtcNow() {
    return g_override.active ? LocalToUtc(g_override.localNow) : SystemUtcNow();
}

// Negative for times before 1970.
std::int64_t Clock::UtcTicksSinceUnixEpoch() { return UtcNow().Ticks() - kUnixEpochTicks; }

// Also clears the carried fraction, so the new time starts exactly at localNow.
void Clock::SetOverride(DateTime localNow) { g_override = {true, localNow, 0}; }

void Clock::Advance(double seconds) {
    // Zero, negative and NaN deltas are ignored, so the override does not run backwards here.
    if (!g_override.active || !(seconds > 0)) return;
    g_override.pendingTicks += seconds * static_cast<double>(kTicksPerSecond);
    // Rounding the running remainder keeps the sum of all deltas within half a tick.
    const double whole = std::round(g_override.pendingTicks);
    if (!(whole <= static_cast<double>(kMaxTicks))) {
        throw std::out_of_range("Clock::Advance leaves the representable range");
    }
    g_override.localNow = g_override.localNow.AddTicks(static_cast<std::int64_t>(whole));
    // The remainder may be negative. Three frames of 1/60 s, 166666.67 ticks each, advance by
    // 166667, 166666 and 166667: exactly 500000 in total.
    g_override.pendingTicks -= whole;
}

// The hook does nothing while no override is set, so it may be added before SetOverride. Each call
// adds another hook, so call this once per engine.
void Clock::FollowFrames(Engine& engine) {
    engine.frameStartHooks().Add([](double seconds) { Advance(seconds); });
}

void Clock::ClearOverride() { g_override = {}; }

bool Clock::HasOverride() { return g_override.active; }

DateTime Clock::LocalToUtc(DateTime local) {
    std::tm tm{};
    tm.tm_year = local.Year() - 1900;
    tm.tm_mon = local.Month() - 1;
    tm.tm_mday = local.Day();
    tm.tm_hour = local.Hour();
    tm.tm_min = local.Minute();
    tm.tm_sec = local.Second();
    tm.tm_isdst = -1;  // let the zone rules decide whether daylight saving applies
    // mktime reads the fields in the process's time zone and returns whole seconds, so the part
    // below a second is taken from the ticks and added back.
    const std::time_t seconds = std::mktime(&tm);
    const std::int64_t subSecond = local.Ticks() % kTicksPerSecond;
    return DateTime(kUnixEpochTicks + static_cast<std::int64_t>(seconds) * kTicksPerSecond +
                    subSecond);
}

DateTime Clock::UtcToLocal(DateTime utc) {
    std::int64_t subSecond = 0;
    // Rounding down matters before 1970, where the part below a second must still be positive to
    // be added to the local time.
    const std::time_t seconds = FloorSeconds(utc.Ticks() - kUnixEpochTicks, subSecond);
    // glibc's localtime_r does not re-read TZ by itself.
    tzset();
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return FromTm(tm, subSecond);
}

}  // namespace host
