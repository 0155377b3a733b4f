/*
 * Checks the calendar type, its text forms and the clock that hands out the current time. The date
 * tests pin the tick count to known instants and then cover field conversion, range errors and
 * arithmetic. One table of texts serves two runs, one in this process and one in a child process
 * under a German locale, to show that formatting and parsing do not depend on the machine. The
 * clock tests change the TZ variable and a fixed time, both shared by the whole process, so their
 * fixture undoes these after each test.
 */
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): POSIX newlocale

#include "host/engine/engine.h"
#include "host/engine/time.h"
#include "host/platform/clock.h"
#include "support/temp_folder.h"

namespace host {
namespace {

TEST(DateTime, CivilFieldsAndTicksAgreeWithTheCalendar) {
    // Ticks of well-known instants in this representation.
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).Ticks(), 621355968000000000);
    EXPECT_EQ(DateTime::MaxValue().Ticks(), 3155378975999999999);
    // The second day of year 1 is exactly one day of ticks, so the count starts at zero on 1
    // January of year 1. In the same way 1970 is 719,162 days of 864,000,000,000 ticks each.
    EXPECT_EQ(DateTime::FromCivil(1, 1, 2).Ticks(), TimeSpan::kTicksPerDay);

    struct Case {
        int y, m, d, h, mi, s;
    };
    // Chosen around the leap rules: 1600 and 2000 are leap years because 400 divides them, 1900 is
    // not, and the last day of 2024 is day 366. The first and last rows sit at the two ends of the
    // supported range.
    const Case cases[] = {{1, 1, 1, 0, 0, 0},        {1600, 2, 29, 12, 0, 0}, {1900, 3, 1, 0, 0, 1},
                          {2000, 2, 29, 23, 59, 59}, {2024, 12, 31, 6, 7, 8}, {2026, 3, 1, 0, 0, 0},
                          {9999, 12, 31, 23, 59, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        const DateTime t = DateTime::FromCivil(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Date(), DateTime::FromCivil(c.y, c.m, c.d));
    }
}

TEST(DateTime, RejectsDatesThatDoNotExist) {
    // Each row holds year, month, day, hour, minute and second, with a fault in one place. Neither
    // hour 24 nor second 60 is taken as a way to write the next day or minute.
    const int impossible[][6] = {
        {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 2, 30, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
        {0, 12, 31, 0, 0, 0},   {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
        {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 0, 0, 0, 0}};
    for (const auto& f : impossible) {
        EXPECT_THROW(DateTime::FromCivil(f[0], f[1], f[2], f[3], f[4], f[5]), std::invalid_argument)
            << f[0] << "-" << f[1] << "-" << f[2] << " " << f[3] << ":" << f[4] << ":" << f[5];
    }
    // Raw ticks outside 0 to the maximum raise out_of_range, whereas bad calendar fields raise
    // invalid_argument.
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxValue().Ticks() + 1), std::out_of_range);
}

TEST(DateTime, ArithmeticCrossesMonthsAndLeapDays) {
    const DateTime leapEve = DateTime::FromCivil(2024, 2, 28, 23, 59, 59);
    EXPECT_EQ(leapEve.AddDays(1), DateTime::FromCivil(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(leapEve.AddSeconds(1), DateTime::FromCivil(2024, 2, 29));
    EXPECT_EQ(DateTime::FromCivil(2023, 2, 28).AddDays(1), DateTime::FromCivil(2023, 3, 1));
    // Fractions of a day count: noon on the last day of the year plus half a day is midnight of
    // the new year.
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 31, 12).AddDays(0.5), DateTime::FromCivil(2027, 1, 1));
    EXPECT_EQ(DateTime::FromCivil(2026, 1, 1).AddDays(-1), DateTime::FromCivil(2025, 12, 31));
    // A second has 10,000,000 ticks, so a quarter leaves 2,500,000; 0.25 is exact in binary, which
    // allows an exact comparison.
    EXPECT_EQ(DateTime::FromCivil(2026, 1, 1).AddSeconds(0.25).Ticks() % TimeSpan::kTicksPerSecond,
              2'500'000);

    // February 2026 has 28 days, so it is two days to 2 March, and the six hours add the 0.25.
    const TimeSpan span = DateTime::FromCivil(2026, 3, 2, 6) - DateTime::FromCivil(2026, 2, 28);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 2.25);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 2.25 * 86400);
    EXPECT_EQ(span.Days(), 2);
    const TimeSpan back = DateTime::FromCivil(2026, 2, 28) - DateTime::FromCivil(2026, 3, 2, 6);
    EXPECT_EQ(back.Days(), -2);  // whole days toward zero, not floor
    EXPECT_LT(back, TimeSpan());

    // The daily-reward gap from "never claimed" is far above two days.
    const DateTime endOfToday = DateTime::FromCivil(2026, 12, 3, 23, 59, 59);
    // The span is about 740,000 days, which must fit in the tick count without overflowing.
    EXPECT_GT((endOfToday - DateTime::MinValue()).TotalDays(), 700000.0);
    EXPECT_LT(DateTime::MinValue(), endOfToday);

    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddDays(1), std::out_of_range);
    // So many days do not fit in a 64-bit tick count, and converting such a double to an integer
    // is undefined in C++. The range has to be checked before the conversion.
    EXPECT_THROW(endOfToday.AddDays(1e300), std::out_of_range);
}

// One instant with both of its texts. The short text has no time of day, so parsing it gives
// midnight of that date.
struct TextCase {
    DateTime value;
    const char* shortDate;
    const char* general;
};

// Midnight and noon are both written as 12, with AM and PM, and 13:00 becomes 1:00 PM. Month, day
// and hour have no leading zero, minutes and seconds have two digits and the year four. The values
// are whole seconds because the texts carry no fraction and could not bring one back.
const TextCase kTextCases[] = {
    {DateTime::FromCivil(2026, 12, 3, 23, 59, 59), "12/3/2026", "12/3/2026 11:59:59 PM"},
    {DateTime::FromCivil(2026, 12, 3), "12/3/2026", "12/3/2026 12:00:00 AM"},
    {DateTime::FromCivil(2026, 1, 9, 0, 59, 5), "1/9/2026", "1/9/2026 12:59:05 AM"},
    {DateTime::FromCivil(2026, 7, 4, 12, 0, 0), "7/4/2026", "7/4/2026 12:00:00 PM"},
    {DateTime::FromCivil(2026, 7, 4, 12, 30, 1), "7/4/2026", "7/4/2026 12:30:01 PM"},
    {DateTime::FromCivil(2026, 7, 4, 11, 5, 9), "7/4/2026", "7/4/2026 11:05:09 AM"},
    {DateTime::FromCivil(2026, 7, 4, 13, 0, 0), "7/4/2026", "7/4/2026 1:00:00 PM"},
    {DateTime::FromCivil(2024, 2, 29, 23, 59, 59), "2/29/2024", "2/29/2024 11:59:59 PM"},
    {DateTime::FromCivil(2000, 2, 29, 1, 2, 3), "2/29/2000", "2/29/2000 1:02:03 AM"},
    {DateTime::MinValue(), "1/1/0001", "1/1/0001 12:00:00 AM"},
};

void ExpectTextCases() {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.general);
        EXPECT_EQ(FormatShortDate(c.value), c.shortDate);
        EXPECT_EQ(FormatGeneralDateLongTime(c.value), c.general);
        // Parses the expected text and not the formatter's own output, so that matching mistakes
        // in the two functions cannot cancel out.
        EXPECT_EQ(ParseDateTime(c.general), c.value);
        EXPECT_EQ(ParseDateTime(c.shortDate), c.value.Date());
    }
}

TEST(DateText, FormatsAndParsesBackInTheFixedCulture) { ExpectTextCases(); }

TEST(DateText, ParseAcceptsTheLenientFormsOfTheSameTexts) {
    const DateTime lastSecond = DateTime::FromCivil(2026, 12, 3, 23, 59, 59);
    // Tolerated are blanks around the text, leading zeros, a lower-case or attached PM, absent
    // seconds, and a 24-hour time when no AM or PM follows.
    const struct {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"  12/3/2026 11:59:59 PM \n", lastSecond},
        {"12/03/2026 11:59:59 pm", lastSecond},
        {"12/3/2026  11:59:59PM", lastSecond},
        {"12/3/2026 23:59:59", lastSecond},
        {"12/3/2026 11:59 PM", DateTime::FromCivil(2026, 12, 3, 23, 59)},
        {"12/3/2026 0:00", DateTime::FromCivil(2026, 12, 3)},
        {"\t01/02/2026", DateTime::FromCivil(2026, 1, 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDateTime(c.text), c.expected) << c.text;
}

TEST(DateText, ParseRejectsGarbageAndImpossibleDates) {
    // With AM or PM the hour must be 1 to 12, so 13 PM and 0 AM fail although 23:59:59 and 0:00
    // without a marker are accepted. The year needs four digits and the minutes two, and nothing
    // may follow a complete text.
    const char* rejected[] = {
        "",
        "   ",
        "garbage",
        "0",
        "2026-12-03",
        "12-3-2026",
        "12/3",
        "12/3/26",
        "12/3/20266",
        "123/3/2026",
        "13/1/2026",
        "0/1/2026",
        "2/29/2023",
        "2/30/2024",
        "1/1/0000",
        "12/3/2026 11:59:59 PM extra",
        "12/3/2026 11:59:59 XM",
        "12/3/2026 13:00:00 PM",
        "12/3/2026 0:00:00 AM",
        "12/3/2026 24:00:00",
        "12/3/2026 11:60:00 PM",
        "12/3/2026 11:59:60 PM",
        "12/3/2026 11:5:59 PM",
        "12/3/2026 11:",
        "12/3/2026 PM",
        "12/3/2026T11:59:59",
        "12/3/2026 11:59:59 P",
        "+12/3/2026",
    };
    // Bad text yields an empty optional; the exception that FromCivil throws for an impossible
    // date must not reach the caller of the parser.
    for (const char* text : rejected) EXPECT_EQ(ParseDateTime(text), std::nullopt) << text;
}

TEST(DateText, IsoFormsOfTheCommandLine) {
    // A date alone means midnight. The time may follow a T or a blank and may leave out its
    // seconds.
    EXPECT_EQ(ParseIsoDateTime("2026-12-23"), DateTime::FromCivil(2026, 12, 23));
    EXPECT_EQ(ParseIsoDateTime("2026-12-23T10:00:00"), DateTime::FromCivil(2026, 12, 23, 10));
    EXPECT_EQ(ParseIsoDateTime("2026-12-23 10:00"), DateTime::FromCivil(2026, 12, 23, 10));
    EXPECT_EQ(ParseIsoDateTime(" 2024-02-29T23:59:59 "),
              DateTime::FromCivil(2024, 2, 29, 23, 59, 59));
    // Stricter than the slash form: month and day need two digits, an hour needs its minutes, and
    // a zone suffix such as Z is refused.
    const char* rejected[] = {"",
                              "2026-12",
                              "2026-2-03",
                              "2026-13-01",
                              "2023-02-29",
                              "2026-12-23T10",
                              "2026-12-23T24:00",
                              "2026-12-23 10:00:00Z",
                              "2026-12-23x10:00",
                              "12/23/2026",
                              "26-12-23"};
    for (const char* text : rejected) EXPECT_EQ(ParseIsoDateTime(text), std::nullopt) << text;
}

// Runs the text cases under a German C and C++ locale and exits with the number of
// mismatches, each described on stderr. Meant for a child process: glibc leaks a little
// every time it loads a locale from LOCPATH.
[[noreturn]] void ExitWithMismatchesInGerman(const std::optional<std::filesystem::path>& locpath) {
    // glibc looks for locales in the LOCPATH folder, so this has to be set before setlocale asks
    // for one.
    if (locpath) setenv("LOCPATH", locpath->c_str(), 1);
    // Status 100 cannot be mistaken for a count of mismatches: ten table rows with four checks
    // each, plus the check of the locale, give at most 41.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) _exit(100);
    // The global C++ locale is what newly created streams start with, so stream-based formatting
    // is put to the test as well.
    std::locale::global(std::locale("de_DE.UTF-8"));
    int mismatches = 0;
    const auto expect = [&](bool same, const std::string& what) {
        if (same) return;
        std::fprintf(stderr, "%s\n", what.c_str());
        ++mismatches;
    };
    // German writes a decimal comma. Without this check a locale that had not taken effect would
    // let the whole table pass and show nothing.
    expect(std::string(std::localeconv()->decimal_point) == ",", "the locale is not in force");
    for (const TextCase& c : kTextCases) {
        expect(FormatShortDate(c.value) == c.shortDate, "short " + FormatShortDate(c.value));
        expect(FormatGeneralDateLongTime(c.value) == c.general,
               "general " + FormatGeneralDateLongTime(c.value));
        expect(ParseDateTime(c.general) == c.value, std::string("parse ") + c.general);
        expect(ParseDateTime(c.shortDate) == c.value.Date(), std::string("parse ") + c.shortDate);
    }
    // Ends the child without running exit handlers or static destructors, which belong to the
    // parent test process. The messages are not lost, because stderr is unbuffered.
    _exit(mismatches);
}

TEST(DateText, IgnoresTheMachineLocale) {
    test::TempFolder tmp;
    std::optional<std::filesystem::path> locpath;
    // Only asks whether the locale exists: newlocale leaves the locale of this process alone, and
    // the handle is released at once.
    if (locale_t installed = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr)) {
        freelocale(installed);
    } else {
        // No German locale installed: build one for this test.
        const std::string build =
            "localedef -i de_DE -f UTF-8 " + (tmp / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        // A result of −1 means that the command could not be started at all. Otherwise the exit
        // status is not consulted, and the presence of the compiled LC_CTYPE file decides.
        if (std::system(build.c_str()) == -1 ||
            !std::filesystem::exists(tmp / "de_DE.UTF-8" / "LC_CTYPE")) {
            // The skip also returns from the test, so the child is not started.
            GTEST_SKIP() << "no German locale available";
        }
        locpath = tmp.Path();
    }
    // The check runs in a child process, so LOCPATH and the German locale never apply to the tests
    // that follow. Exit code 0 means no mismatches.
    EXPECT_EXIT(ExitWithMismatchesInGerman(locpath), testing::ExitedWithCode(0), "");
}

// Sets TZ for one test and restores it.
class ClockTest : public testing::Test {
protected:
    void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; changing the variable alone need not affect later
        // conversions.
        tzset();
    }
    void TearDown() override {
        // The override belongs to the process and not to the fixture, and would otherwise stop the
        // clock for later tests.
        Clock::ClearOverride();
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            // An unset TZ means the system's own zone, which is not the same as TZ set to an empty
            // value, so the two cases are restored differently.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Taken when the fixture is constructed, before a test body can call SetZone. The text is
    // copied because a later setenv may invalidate the pointer from getenv.
    std::optional<std::string> previous_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(ClockTest, OverrideFixesLocalTimeAndAdvanceMovesIt) {
    SetZone("UTC0");
    const DateTime start = DateTime::FromCivil(2026, 12, 23, 23, 59, 59);
    Clock::SetOverride(start);
    EXPECT_TRUE(Clock::HasOverride());
    EXPECT_EQ(Clock::Now(), start);
    EXPECT_EQ(Clock::Now(), start);  // time stands still between frames

    // A frame of 1/60 s is 166,666.67 ticks. Cutting off the fraction each time would leave 60
    // frames 40 ticks short of the full second, so the remainder has to be carried over.
    for (int frame = 0; frame < 60; ++frame) Clock::Advance(1.0 / 60.0);
    Clock::Advance(0.0);
    // Zero and negative steps leave the time as it is; the clock does not run backwards.
    Clock::Advance(-5.0);
    EXPECT_EQ(Clock::Now(), DateTime::FromCivil(2026, 12, 24));
    EXPECT_EQ(Clock::UtcNow(), DateTime::FromCivil(2026, 12, 24));
    EXPECT_EQ(Clock::UtcTicksSinceUnixEpoch(),
              (DateTime::FromCivil(2026, 12, 24) - DateTime::FromCivil(1970, 1, 1)).Ticks());

    SetZone("EST5EDT,M3.2.0,M11.1.0");
    // The override holds local time. Midnight stays midnight when the zone changes, and five hours
    // behind UTC that is 05:00 UTC.
    EXPECT_EQ(Clock::UtcNow(), DateTime::FromCivil(2026, 12, 24, 5));

    Clock::ClearOverride();
    EXPECT_FALSE(Clock::HasOverride());
    Clock::Advance(3600);  // no override: nothing to move
    const auto wallSeconds = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t clockSeconds = Clock::UtcTicksSinceUnixEpoch() / TimeSpan::kTicksPerSecond;
    // The system time is read separately from the clock, so a few seconds between the two reads
    // are allowed.
    EXPECT_NEAR(static_cast<double>(clockSeconds), static_cast<double>(wallSeconds), 5.0);
    // The zone is five hours behind UTC in winter and four in summer; the extra hour of tolerance
    // lets the test pass all year.
    EXPECT_NEAR((Clock::Now() - Clock::UtcNow()).TotalSeconds(), -5 * 3600.0, 3600.0 + 5.0);
}

TEST_F(ClockTest, AnOverrideMovesWithTheFramesOfTheEngineItFollows) {
    const DateTime start = DateTime::FromCivil(2026, 12, 23, 10);
    Clock::SetOverride(start);
    {
        // Frames of an engine that was not passed to FollowFrames leave the override alone. The
        // block destroys this engine before the next one is created.
        Engine unfollowed;
        unfollowed.RunSeconds(2);
        EXPECT_EQ(Clock::Now(), start);
    }
    Engine engine;
    Clock::FollowFrames(engine);
    engine.RunSeconds(90);  // 5400 frames of 1/60 s add up to exactly 90 s
    EXPECT_EQ(Clock::Now(), start.AddSeconds(90));
    Time::timeScale = 0;  // a paused game still moves the date
    engine.RunSeconds(1);
    EXPECT_EQ(Clock::Now(), start.AddSeconds(91));
}

TEST_F(ClockTest, LocalAndUtcFollowTheZoneRules) {
    SetZone("EST5EDT,M3.2.0,M11.1.0");
    // Noon is 17:00 UTC in January and 16:00 in July. On 8 March the local clock jumps from
    // 1:59:59 to 3:00, while UTC goes from 6:59:59 to 7:00. The row with 1234 extra ticks shows
    // that parts of a second survive. Both directions are checked, so each local time here must
    // exist exactly once.
    const struct {
        DateTime local;
        DateTime utc;
    } cases[] = {
        {DateTime::FromCivil(2026, 1, 15, 12), DateTime::FromCivil(2026, 1, 15, 17)},
        {DateTime::FromCivil(2026, 7, 15, 12), DateTime::FromCivil(2026, 7, 15, 16)},
        {DateTime::FromCivil(2026, 12, 31, 23, 59, 59).AddTicks(1234),
         DateTime::FromCivil(2027, 1, 1, 4, 59, 59).AddTicks(1234)},
        {DateTime::FromCivil(1969, 12, 31, 19), DateTime::FromCivil(1970, 1, 1)},
        // Either side of the spring change of 2026-03-08.
        {DateTime::FromCivil(2026, 3, 8, 1, 59, 59), DateTime::FromCivil(2026, 3, 8, 6, 59, 59)},
        {DateTime::FromCivil(2026, 3, 8, 3), DateTime::FromCivil(2026, 3, 8, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatGeneralDateLongTime(c.local));
        EXPECT_EQ(Clock::LocalToUtc(c.local), c.utc);
        EXPECT_EQ(Clock::UtcToLocal(c.utc), c.local);
    }
    // POSIX zone strings count westward, so −9 means nine hours ahead of UTC: 15:00 on the last
    // day of the year is midnight of the new year.
    SetZone("JST-9");
    EXPECT_EQ(Clock::UtcToLocal(DateTime::FromCivil(2026, 12, 31, 15)),
              DateTime::FromCivil(2027, 1, 1));
}

}  // namespace
}  // namespace host
