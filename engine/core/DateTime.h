#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/EnumNames.h"

// Calendar values in 100-nanosecond ticks, with the save files' text forms:
//   date-time  2024-03-05T21:07:12.5312345+01:00  (fraction only when not zero, trailing zeros
//              dropped; "Z" for Utc, the offset for Local, nothing for Unspecified)
//   time span  [-][d.]hh:mm:ss[.fffffff]           (days only when there are whole days; seven
//              fraction digits only when there is a fraction)
// Out-of-range construction or arithmetic throws; parsing returns nullopt instead.

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };
ENGINE_ENUM_NAMES(DateTimeKind, Unspecified, Utc, Local);

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
ENGINE_ENUM_NAMES(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick (halves away from zero); NaN or a result beyond the range throws.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t ticks() const { return ticks_; }
    // Components carry the span's sign and are cut toward zero.
    constexpr int days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int milliseconds() const {
        return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
    }
    constexpr double totalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double totalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double totalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double totalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double totalMilliseconds() const {
        return static_cast<double>(ticks_) / TicksPerMillisecond;
    }

    std::string ToString() const;
    void AppendTo(std::string& out) const;
    // "[-][d.]h:mm:ss[.f]" with one or two hour digits and one to seven fraction digits.
    static std::optional<TimeSpan> Parse(std::string_view text);

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    // Overflow throws std::overflow_error.
    TimeSpan operator-() const;
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

private:
    std::int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{std::numeric_limits<std::int64_t>::min()};
inline constexpr TimeSpan TimeSpan::MaxValue{std::numeric_limits<std::int64_t>::max()};

// Ticks since 0001-01-01T00:00:00 in the value's own clock (wall-clock ticks for Local), plus the
// kind. A Local value also carries its UTC offset, so it prints and converts the same wherever it
// goes; arithmetic keeps that offset. Comparisons and differences use the raw ticks whatever the
// kinds are (convert both sides with ToUniversalTime() to compare instants).
class DateTime {
public:
    static constexpr std::int64_t MaxTicks =
        3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch; // 1970-01-01T00:00:00Z

    constexpr DateTime() = default;
    // A Local value gets the machine's offset for that wall-clock time.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    // Finer fractions than milliseconds: AddTicks.
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // A Local value with a given offset (an injected clock, a parsed text).
    static DateTime LocalWithOffset(std::int64_t ticks, int utcOffsetMinutes);
    static DateTime Now();
    static DateTime UtcNow();
    // Unspecified, cut toward zero to whole ticks.
    static DateTime FromUnixSeconds(double seconds);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t ticks() const { return ticks_; }
    constexpr DateTimeKind kind() const { return kind_; }
    // Zero unless Local.
    constexpr int utcOffsetMinutes() const { return offsetMinutes_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int millisecond() const {
        return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
    }
    DayOfWeek dayOfWeek() const;
    int dayOfYear() const;
    DateTime date() const; // midnight of the same day, same kind and offset
    TimeSpan timeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime AddTicks(std::int64_t ticks) const { return *this + TimeSpan(ticks); }
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;

    // Unspecified values count as local time here, as local-to-universal conversions usually
    // mean; results beyond the range clamp to MinValue / MaxValue ticks.
    DateTime ToUniversalTime() const;
    // Unspecified values count as universal time here. Uses the machine's zone for that instant.
    DateTime ToLocalTime() const;

    std::string ToString() const;
    void AppendTo(std::string& out) const;
    // Accepts the text form with one to seven fraction digits and an optional zone. "Z" gives a
    // Utc value; an offset gives that instant as Local time in the machine's zone.
    static std::optional<DateTime> Parse(std::string_view text);

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) {
        return a.ticks_ == b.ticks_;
    }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks_ <=> b.ticks_;
    }

    // Results outside MinValue..MaxValue throw std::out_of_range.
    friend DateTime operator+(const DateTime& a, TimeSpan b);
    friend DateTime operator-(const DateTime& a, TimeSpan b);
    friend TimeSpan operator-(const DateTime& a, const DateTime& b);
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, int offsetMinutes)
        : ticks_(ticks), kind_(kind), offsetMinutes_(offsetMinutes) {}

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    int offsetMinutes_ = 0;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc, 0};

// Countdown text: "mm:ss", or "hh:mm:ss" with `withHours`. The leading field holds the whole
// total (61 minutes show "61:00", hours may exceed 23); parts of a second are cut off and a
// negative span shows zeros.
std::string FormatCountdown(TimeSpan remaining, bool withHours);

// Formatter arguments print the text forms above; the format is ignored.
void AppendFormatted(std::string& out, const DateTime& value, std::string_view format);
void AppendFormatted(std::string& out, TimeSpan value, std::string_view format);

} // namespace engine
