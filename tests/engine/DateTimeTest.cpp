/*
 * Checks the engine's date and duration types through their text forms, their tick arithmetic and
 * their use of the machine's time zone. A tick is 100 nanoseconds, so 10'000'000 make a second,
 * and most expectations come down to exact tick counts. The text tests run Parse and ToString
 * against each other; the arithmetic tests pin rounding, ranges and the exception types. Tests
 * that depend on the zone use a fixture that changes the process-wide TZ variable and puts it
 * back, while the others use values whose results do not depend on it.
 */
#include "engine/core/DateTime.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <time.h>

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

TEST(DateTimeText, Forms) {
    // Offsets added to base read directly as fraction digits: base + 1 prints .0000001 and base +
    // 5312345 prints .5312345. Trailing zeros are dropped, so 500 ms prints as .5, and a whole
    // second prints no fraction.
    const std::int64_t base = DateTime(2024, 3, 5, 21, 7, 12).ticks();
    const struct {
        DateTime value;
        const char* text;
    } rows[] = {
        {DateTime::MinValue, "0001-01-01T00:00:00"},
        {DateTime::MaxValue, "9999-12-31T23:59:59.9999999"},
        {DateTime(2024, 3, 5, 21, 7, 12, 500, DateTimeKind::Utc), "2024-03-05T21:07:12.5Z"},
        {DateTime(base + 1), "2024-03-05T21:07:12.0000001"},
        {DateTime::LocalWithOffset(base + 5312345, 60), "2024-03-05T21:07:12.5312345+01:00"},
        {DateTime::LocalWithOffset(base, -210), "2024-03-05T21:07:12-03:30"},
        {DateTime::LocalWithOffset(base, 0), "2024-03-05T21:07:12+00:00"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.value.ToString(), row.text);
    }
}

TEST(DateTimeText, RoundTripsKeepTicksAndKind) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::int64_t> ticks(0, DateTime::MaxTicks);
    for (int i = 0; i < 2000; ++i) {
        // Local is left out because its text carries an offset, which Parse converts to the
        // machine's zone; the ticks read back would then depend on TZ.
        for (const DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc}) {
            const DateTime value(ticks(random), kind);
            const std::optional<DateTime> back = DateTime::Parse(value.ToString());
            ASSERT_TRUE(back.has_value()) << value.ToString();
            // Ticks and kind are compared separately, since == on DateTime looks at ticks alone
            // and would miss a lost kind.
            EXPECT_EQ(back->ticks(), value.ticks());
            EXPECT_EQ(back->kind(), kind);
        }
    }
}

TEST(DateTimeText, ParsesFractionsAndZones) {
    const std::int64_t base = DateTime(2024, 3, 5, 21, 7, 12).ticks();
    const auto tenths = DateTime::Parse("2024-03-05T21:07:12.5");
    ASSERT_TRUE(tenths);
    // Fraction digits count from the left: .5 is five tenths, 5'000'000 ticks, not 5 ticks.
    EXPECT_EQ(tenths->ticks(), base + 5'000'000);
    const auto full = DateTime::Parse("2024-03-05T21:07:12.0000001Z");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->ticks(), base + 1);
    EXPECT_EQ(full->kind(), DateTimeKind::Utc);
}

TEST(DateTimeText, RejectsMalformed) {
    // The form is strict: two-digit fields, a T separator, seconds present, one to seven fraction
    // digits and an offset with a colon. Calendar rules count too, so 29 February fails in 2023,
    // and nothing may stand before or after the text.
    for (const char* text : {
             "",
             "garbage",
             "2024-13-01T00:00:00",
             "2024-00-10T00:00:00",
             "2024-02-30T00:00:00",
             "2023-02-29T00:00:00",
             "0000-01-01T00:00:00",
             "2024-3-05T00:00:00",
             "2024-03-05 21:07:12",
             "2024-03-05T24:00:00",
             "2024-03-05T21:60:00",
             "2024-03-05T21:07:60",
             "2024-03-05T21:07",
             "2024-03-05T21:07:12.",
             "2024-03-05T21:07:12.12345678",
             "2024-03-05T21:07:12Zx",
             "2024-03-05T21:07:12 ",
             "2024-03-05T21:07:12+01",
             "2024-03-05T21:07:12+0100",
             "2024-03-05T21:07:12+15:00",
             "2024-03-05T21:07:12+01:60",
             " 2024-03-05T21:07:12",
         }) {
        // Bad text gives an empty optional, whereas the constructor throws std::out_of_range for
        // the same kind of bad field.
        EXPECT_EQ(DateTime::Parse(text), std::nullopt) << text;
    }
}

TEST(TimeSpanText, FormsAndRoundTrips) {
    const struct {
        TimeSpan value;
        const char* text;
    } rows[] = {
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan::FromMinutes(30), "00:30:00"},
        {TimeSpan(1, 2, 0, 0), "1.02:00:00"},
        {TimeSpan::FromSeconds(1.5), "00:00:01.5000000"},
        {TimeSpan::FromSeconds(-1.5), "-00:00:01.5000000"},
        {TimeSpan(-1, 0, 0, 0), "-1.00:00:00"},
        {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    // The rows are checked in both directions. Unlike DateTime, a fraction is written with all
    // seven digits. MinValue is the delicate row: its magnitude is one tick more than a positive
    // 64-bit count can hold, so it cannot be handled by negating a positive span.
    for (const auto& row : rows) {
        EXPECT_EQ(row.value.ToString(), row.text);
        EXPECT_EQ(TimeSpan::Parse(row.text), row.value) << row.text;
    }
    std::mt19937_64 random(9);
    for (int i = 0; i < 2000; ++i) {
        // The cast turns the upper half of the unsigned values into negative spans, so both signs
        // are covered over the full 64-bit range.
        const TimeSpan value(static_cast<std::int64_t>(random()));
        EXPECT_EQ(TimeSpan::Parse(value.ToString()), value) << value.ToString();
    }
}

TEST(TimeSpanText, ParsesShortFormsAndRejectsMalformed) {
    EXPECT_EQ(TimeSpan::Parse("0:30:00"), TimeSpan::FromMinutes(30));
    // The minus sign applies to the whole text, days and fraction included, not just to the day
    // count.
    EXPECT_EQ(TimeSpan::Parse("-1.02:03:04.5"),
              -(TimeSpan(1, 2, 3, 4) + TimeSpan::FromMilliseconds(500)));
    // The last two rows are well formed but too large. 10675199.02:48:05.4775808 is one tick above
    // MaxValue, though the same digits with a minus sign are MinValue and parse.
    for (const char* text : {
             "",
             "00:30",
             "1:2:3",
             "24:00:00",
             "00:60:00",
             "00:00:60",
             "123:00:00",
             "1.",
             "1.24:00:00",
             "00:30:00.",
             "00:30:00.12345678",
             "--00:30:00",
             "+00:30:00",
             "00:30:00x",
             "999999999.00:00:00",
             "10675199.02:48:05.4775808",
         }) {
        EXPECT_EQ(TimeSpan::Parse(text), std::nullopt) << text;
    }
}

TEST(TimeSpan, ConversionsRoundToTheNearestTick) {
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).ticks(), 1'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(0.0001234).ticks(), 1234); // not whole milliseconds
    // 1.23456789 ms is 12345.6789 ticks, which rounds to 12346; cutting would give 12345.
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.23456789).ticks(), 12346);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1.23456789).ticks(), -12346);
    // 1/256 s is exactly 39062.5 ticks: halves go away from zero.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0 / 256).ticks(), 39063);
    // Rounding by adding a half and taking the floor would give -39062 here, so the negative case
    // needs its own check.
    EXPECT_EQ(TimeSpan::FromSeconds(-1.0 / 256).ticks(), -39063);
    EXPECT_EQ(TimeSpan::FromDays(1.5), TimeSpan(1, 12, 0, 0));
    EXPECT_EQ(TimeSpan::FromHours(-0.25), -TimeSpan::FromMinutes(15));
    // 1e7 days are 8.64e18 ticks, just under the 64-bit limit of about 9.22e18; 1e8 days are ten
    // times that and throw.
    EXPECT_EQ(TimeSpan::FromDays(1e7).days(), 10'000'000);
    EXPECT_THROW(TimeSpan::FromDays(1e8), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
}

TEST(TimeSpan, ComponentsTotalsAndOverflow) {
    // 3723.5 s is 1 h, 2 min, 3 s and 500 ms. Each component of a negative span carries the sign,
    // so they add up to the span again.
    const TimeSpan span = TimeSpan::FromSeconds(-3723.5);
    EXPECT_EQ(span.hours(), -1);
    EXPECT_EQ(span.minutes(), -2);
    EXPECT_EQ(span.seconds(), -3);
    EXPECT_EQ(span.milliseconds(), -500);
    const TimeSpan dayAndHalf(1, 12, 0, 0);
    EXPECT_EQ(dayAndHalf.totalDays(), 1.5);
    EXPECT_EQ(dayAndHalf.totalHours(), 36.0);
    EXPECT_EQ(dayAndHalf.totalMinutes(), 2160.0);
    EXPECT_EQ(dayAndHalf.totalSeconds(), 129600.0);
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), std::overflow_error);
    EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
    // Too many days given to the constructor is std::out_of_range, while overflow in span
    // arithmetic is std::overflow_error.
    EXPECT_THROW(TimeSpan(INT_MAX, 0, 0, 0), std::out_of_range);
}

TEST(DateTime, CalendarFields) {
    const DateTime value(2024, 3, 5, 21, 7, 12, 531);
    EXPECT_EQ(value.year(), 2024);
    EXPECT_EQ(value.month(), 3);
    EXPECT_EQ(value.day(), 5);
    EXPECT_EQ(value.hour(), 21);
    EXPECT_EQ(value.minute(), 7);
    EXPECT_EQ(value.second(), 12);
    EXPECT_EQ(value.millisecond(), 531);
    EXPECT_EQ(value.dayOfWeek(), engine::DayOfWeek::Tuesday);
    EXPECT_EQ(DateTime::MinValue.dayOfWeek(), engine::DayOfWeek::Monday);
    EXPECT_EQ(value.dayOfYear(), 31 + 29 + 5);
    EXPECT_EQ(value.date(), DateTime(2024, 3, 5));
    EXPECT_EQ(value.timeOfDay(), TimeSpan(0, 21, 7, 12, 531));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTime, ArithmeticAndRawTickComparison) {
    // An hour before the leap day, so adding two hours must land on 29 February instead of 1
    // March.
    const DateTime start = Utc(2024, 2, 28, 23, 0, 0);
    EXPECT_EQ(start + TimeSpan::FromHours(2), Utc(2024, 2, 29, 1, 0, 0));
    EXPECT_EQ((start + TimeSpan::FromHours(2)).kind(), DateTimeKind::Utc);
    EXPECT_EQ(start.AddDays(1.5) - start, TimeSpan(1, 12, 0, 0));
    EXPECT_EQ(start - TimeSpan::FromDays(365), Utc(2023, 2, 28, 23, 0, 0));
    // Kinds and offsets do not take part in comparisons.
    EXPECT_EQ(DateTime(start.ticks(), DateTimeKind::Unspecified), start);
    EXPECT_EQ(DateTime::LocalWithOffset(start.ticks(), 120), start);
    // At offset -600 this wall clock would be a later instant than start, yet it compares as less
    // because its raw ticks are one lower.
    EXPECT_LT(DateTime::LocalWithOffset(start.ticks() - 1, -600), start);
    // Arithmetic keeps a Local value's offset.
    EXPECT_EQ(DateTime::LocalWithOffset(start.ticks(), 120).AddDays(200).utcOffsetMinutes(), 120);
    EXPECT_THROW(DateTime::MaxValue + TimeSpan(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue - TimeSpan(1), std::out_of_range);
    // MinValue is tick 0, so this sum still fits in 64 bits; it must be refused for lying beyond
    // MaxTicks, not for integer overflow.
    EXPECT_THROW(DateTime::MinValue + TimeSpan::MaxValue, std::out_of_range);
}

TEST(DateTime, FromUnixSecondsCutsTowardZero) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ticks(), DateTime::UnixEpoch.ticks());
    EXPECT_EQ(DateTime::FromUnixSeconds(0).kind(), DateTimeKind::Unspecified);
    // 1.23456789 s is 12'345'678.9 ticks and the rest is cut, where TimeSpan::FromSeconds would
    // round up to 12'345'679.
    EXPECT_EQ(DateTime::FromUnixSeconds(1.23456789).ticks() - DateTime::UnixEpochTicks, 12'345'678);
    EXPECT_EQ(DateTime::FromUnixSeconds(-1.99999999).ticks() - DateTime::UnixEpochTicks,
              -19'999'999);
    EXPECT_EQ(DateTime::FromUnixSeconds(1709672832).ToString(), "2024-03-05T21:07:12");
    EXPECT_THROW(DateTime::FromUnixSeconds(-1e12), std::out_of_range);
}

// Sets TZ for one test and restores it afterwards.
class MachineZone : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            // Copied into a string because a later setenv may invalidate the pointer getenv
            // returned.
            saved_ = tz;
        }
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            // An empty saved_ means TZ was not set at all, so it is removed again instead of being
            // set to some value.
            unsetenv("TZ");
        }
        // The C library caches the zone, so tzset must follow the change or later tests could
        // still see the old one.
        tzset();
    }
    static void Use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // A zone name without data can silently behave like UTC, so tests check for the file first and
    // skip.
    static bool Available(const char* zone) {
        return std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / zone);
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(MachineZone, UtcMachineShowsZeroOffset) {
    Use("UTC");
    const auto parsed = DateTime::Parse("2024-03-05T21:07:12.5+01:00");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind(), DateTimeKind::Local);
    // The instant moves back an hour from +01:00. The kind stays Local, so the text ends in +00:00
    // and not in Z.
    EXPECT_EQ(parsed->ToString(), "2024-03-05T20:07:12.5+00:00");
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 0, 0, DateTimeKind::Local).utcOffsetMinutes(), 0);
    // Now is read before UtcNow so that the difference is not negative. Subtraction uses raw
    // ticks, so the two are comparable only because the zone is UTC.
    const DateTime now = DateTime::Now();
    const DateTime utcNow = DateTime::UtcNow();
    EXPECT_EQ(now.kind(), DateTimeKind::Local);
    EXPECT_EQ(utcNow.kind(), DateTimeKind::Utc);
    EXPECT_LT((utcNow - now).totalSeconds(), 5.0);
    EXPECT_GE((utcNow - now).ticks(), 0);
}

TEST_F(MachineZone, BerlinOffsetsFollowTheInstant) {
    if (!Available("Europe/Berlin")) {
        GTEST_SKIP() << "no Europe/Berlin zone data";
    }
    Use("Europe/Berlin");
    EXPECT_EQ(Utc(2024, 1, 15, 12).ToLocalTime().ToString(), "2024-01-15T13:00:00+01:00");
    EXPECT_EQ(Utc(2024, 7, 15, 12).ToLocalTime().ToString(), "2024-07-15T14:00:00+02:00");
    // Unspecified counts as universal time for ToLocalTime.
    EXPECT_EQ(DateTime(2024, 7, 15, 12, 0, 0).ToLocalTime().hour(), 14);

    // A text with another offset becomes that instant in the machine's zone.
    const auto parsed = DateTime::Parse("2024-03-05T21:07:12-05:00");
    ASSERT_TRUE(parsed);
    // 21:07:12 at -05:00 is 02:07:12 UTC on the next day, which is 03:07:12 in Berlin's winter
    // time.
    EXPECT_EQ(parsed->ToString(), "2024-03-06T03:07:12+01:00");
    const char* own = "2024-03-05T21:07:12.5312345+01:00";
    EXPECT_EQ(DateTime::Parse(own)->ToString(), own);

    EXPECT_EQ(DateTime(2024, 7, 15, 14, 0, 0, DateTimeKind::Local).utcOffsetMinutes(), 120);
    // An Unspecified value counts as local time here, the reverse of ToLocalTime above, so
    // converting there and back does not cancel out.
    EXPECT_EQ(DateTime(2024, 7, 15, 14, 0, 0).ToUniversalTime(), Utc(2024, 7, 15, 12));
    EXPECT_EQ(DateTime::Parse(own)->ToUniversalTime().ToString(), "2024-03-05T20:07:12.5312345Z");
    // Wall-clock times that the change to summer time skips, or the change back repeats, count as
    // standard time.
    EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0).ToUniversalTime(), Utc(2024, 3, 31, 1, 30));
    // 02:30 occurs twice that night, at 00:30 UTC in summer time and at 01:30 UTC in standard
    // time; the second is taken. An hour earlier the time is unambiguous and still two hours ahead
    // of UTC.
    EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0).ToUniversalTime(), Utc(2024, 10, 27, 1, 30));
    EXPECT_EQ(DateTime(2024, 10, 27, 1, 30, 0).ToUniversalTime(), Utc(2024, 10, 26, 23, 30));
}

} // namespace
