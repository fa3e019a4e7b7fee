/*
 * Implements time spans and date-times as counts of 100-nanosecond ticks, a date-time counting
 * from 0001-01-01. Factories turn fields, doubles or text into ticks, range-checking on the way;
 * accessors and writers derive the calendar fields from the ticks again. A Local value also
 * carries its UTC offset, taken from the machine zone unless given, and conversions use that
 * stored offset. Arithmetic throws when it leaves the range, while zone conversions clamp to it,
 * and parsing reports bad text as nullopt.
 */
#include "engine/core/DateTime.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace engine {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Nearest sends an exact half away from zero, since it works on the magnitude.
enum class Rounding { Nearest, TowardZero };

// 840 minutes, the widest offset accepted on either side of UTC.
constexpr int kMaxOffsetMinutes = 14 * 60;

// value × ticksPerUnit, rounded exactly: the double is split into its integer mantissa and binary
// exponent so the product is formed without a rounding step of its own. Nullopt when the result
// does not fit in 64 bits; NaN is the caller's to reject.
std::optional<std::int64_t> ScaleToTicks(double value, std::int64_t ticksPerUnit,
                                         Rounding rounding) {
    // Zero has no leading mantissa bit, so the bound on `bits` used below would not hold for it.
    if (value == 0.0) {
        return 0;
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    int exponent = 0;
    // The mantissa lies in [0.5, 1), so scaling by 2^53 gives a whole number without loss. For 1.5
    // it is 0.75 with exponent 1, hence shift 52.
    const double mantissa = std::frexp(std::fabs(value), &exponent);
    const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    const int shift = 53 - exponent; // |value| = bits / 2^shift
    // bits ≥ 2^52 and ticksPerUnit ≥ 10^4, so without a fractional part the result is ≥ 2^65.
    if (shift <= 0) {
        return std::nullopt;
    }
    const unsigned __int128 product =
        static_cast<unsigned __int128>(bits) * static_cast<std::uint64_t>(ticksPerUnit);
    unsigned __int128 magnitude = 0;
    if (shift < 100) { // product < 2^94: beyond that the result is below one half
        magnitude = product >> shift;
        // The part below one tick, compared with one half. At 10,000,000 ticks per unit,
        // 0.00390625 is 39062.5 ticks: Nearest gives 39063 and TowardZero 39062.
        const unsigned __int128 remainder = product - (magnitude << shift);
        if (rounding == Rounding::Nearest &&
            remainder >= (static_cast<unsigned __int128>(1) << (shift - 1))) {
            ++magnitude;
        }
    }
    const bool negative = value < 0;
    // The negative side reaches one further, to -2^63.
    const unsigned __int128 limit =
        static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) +
        (negative ? 1 : 0);
    if (magnitude > limit) {
        return std::nullopt;
    }
    const auto ticks = static_cast<std::uint64_t>(magnitude);
    // Negated as unsigned, because the magnitude 2^63 has no positive signed counterpart.
    return static_cast<std::int64_t>(negative ? 0 - ticks : ticks);
}

TimeSpan SpanFrom(double value, std::int64_t ticksPerUnit) {
    // Tested first, or NaN would come back as nullopt and be reported as an overflow.
    if (std::isnan(value)) {
        throw std::invalid_argument("time span from NaN");
    }
    const std::optional<std::int64_t> ticks = ScaleToTicks(value, ticksPerUnit, Rounding::Nearest);
    if (!ticks) {
        throw std::overflow_error("time span too long");
    }
    return TimeSpan(*ticks);
}

// For zone conversions: a time within hours of either end of the range stops at that end instead
// of throwing.
std::int64_t ClampTicks(std::int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

void CheckTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw std::out_of_range("date-time out of range");
    }
}

// Day zero of the tick count.
const std::chrono::sys_days kYearOne{std::chrono::year{1} / std::chrono::January / 1};

// Days since 0001-01-01, so 0001-01-02 gives 1. The fields must already form a valid date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return (std::chrono::sys_days{date} - kYearOne).count();
}

// Ticks are never negative in a DateTime, so the truncating division finds the day that contains
// them.
std::chrono::year_month_day CivilFromTicks(std::int64_t ticks) {
    return std::chrono::year_month_day{kYearOne + std::chrono::days{ticks / TimeSpan::TicksPerDay}};
}

// The machine zone's offset at a UTC instant, cut to whole minutes (old local mean times have
// seconds). tzset() first so a changed TZ variable takes effect.
int MachineOffsetMinutesAtUtc(std::int64_t utcTicks) {
    tzset();
    const std::int64_t fromEpoch = utcTicks - DateTime::UnixEpochTicks;
    std::time_t seconds = static_cast<std::time_t>(fromEpoch / TimeSpan::TicksPerSecond);
    // Division truncates toward zero; before 1970 a partial second has to round down instead. One
    // tick before the epoch gives second -1, not 0.
    if (fromEpoch % TimeSpan::TicksPerSecond < 0) {
        --seconds;
    }
    std::tm local{};
    // When the zone look-up fails, the time is treated as UTC.
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    // timegm reads the local fields as if they were UTC, so the difference is the offset: two
    // hours ahead gives 7200 seconds, hence 120.
    return static_cast<int>((timegm(&local) - seconds) / 60);
}

// The offset that maps this wall-clock time back onto itself. Skipped times (a clock moved
// forward) and repeated ones (moved back) both resolve to the offset in force before the change
// is undone, i.e. standard time.
int MachineOffsetMinutesAtLocal(std::int64_t localTicks) {
    // The first look-up reads the wall time as UTC and may land on the wrong side of a clock
    // change; the second starts from a corrected instant. If the offset goes from 60 to 120 at
    // 01:00 UTC, wall time 01:30 first yields 120, then the look-up at 23:30 UTC yields 60.
    const int guess = MachineOffsetMinutesAtUtc(localTicks);
    return MachineOffsetMinutesAtUtc(localTicks - guess * TimeSpan::TicksPerMinute);
}

// Pads with zeros up to `width` but never cuts: 7 at width 2 gives 07, and 123 stays 123. The
// buffer holds the 20 digits of the largest value.
void AppendPadded(std::string& out, std::uint64_t value, int width) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const auto count = static_cast<int>(r.ptr - digits);
    if (count < width) {
        out.append(static_cast<std::size_t>(width - count), '0');
    }
    out.append(digits, r.ptr);
}

// Fixed-width field reader for the text forms.
class Cursor {
public:
    // Keeps a view only, so the text must outlive the cursor.
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    // Moves on only when the character matches, which lets callers test for optional parts.
    bool Take(char c) {
        if (!Peek(c)) {
            return false;
        }
        ++pos_;
        return true;
    }
    // Between minCount and maxCount digits; `count` tells how many were read.
    bool Digits(int minCount, int maxCount, std::uint64_t& value, int* count = nullptr) {
        // Reading stops at maxCount and leaves further digits for the next check to reject. The
        // callers here ask for at most 8 digits, so the value cannot overflow. After a failure the
        // position stays where it got to, so the caller gives up rather than retries.
        value = 0;
        int n = 0;
        while (n < maxCount && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
            ++pos_;
            ++n;
        }
        if (count != nullptr) {
            *count = n;
        }
        return n >= minCount;
    }
    // Exactly `digits` digits: with two wanted, 123: reads 12 and the following test for the colon
    // fails.
    bool Field(int digits, std::uint64_t max, std::uint64_t& value) {
        return Digits(digits, digits, value) && value <= max;
    }
    // '.' and one to seven digits, as ticks.
    bool Fraction(std::uint64_t& ticks) {
        int count = 0;
        // The caller has already taken the point. An eighth digit is refused, not rounded away.
        if (!Digits(1, 7, ticks, &count) ||
            (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')) {
            return false;
        }
        // Scales up to seven places: .25 is read as 25 and becomes 2,500,000 ticks.
        for (; count < 7; ++count) {
            ticks *= 10;
        }
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

// ---- TimeSpan --------------------------------------------------------------------------------

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}

// Fields are summed without separate range checks, so 90 minutes becomes 1:30 and negative fields
// subtract.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Each term is below 2^31 × 86 400 000, so the sum of milliseconds fits comfortably.
    const std::int64_t totalMs =
        ((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60'000 +
        static_cast<std::int64_t>(seconds) * 1000 + milliseconds;
    // Checked in milliseconds, before the multiplication that could overflow.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond;
    if (totalMs > limit || totalMs < -limit) {
        throw std::out_of_range("time span out of range");
    }
    ticks_ = totalMs * TicksPerMillisecond;
}

// This and the four factories below round to the nearest tick, throw invalid_argument for NaN and
// overflow_error for what does not fit. Half a day gives 432,000,000,000 ticks.
TimeSpan TimeSpan::FromDays(double days) {
    return SpanFrom(days, TicksPerDay);
}

TimeSpan TimeSpan::FromHours(double hours) {
    return SpanFrom(hours, TicksPerHour);
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return SpanFrom(minutes, TicksPerMinute);
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return SpanFrom(seconds, TicksPerSecond);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return SpanFrom(milliseconds, TicksPerMillisecond);
}

TimeSpan TimeSpan::operator-() const {
    // The lowest value has no positive counterpart in 64 bits.
    if (ticks_ == std::numeric_limits<std::int64_t>::min()) {
        throw std::overflow_error("time span overflow");
    }
    return TimeSpan(-ticks_);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.ticks_, b.ticks_, &sum)) {
        throw std::overflow_error("time span overflow");
    }
    return TimeSpan(sum);
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a.ticks_, b.ticks_, &difference)) {
        throw std::overflow_error("time span overflow");
    }
    return TimeSpan(difference);
}

void TimeSpan::AppendTo(std::string& out) const {
    const auto raw = static_cast<std::uint64_t>(ticks_);
    // Unsigned negation gives the right magnitude even for the lowest value.
    const std::uint64_t magnitude = ticks_ < 0 ? 0 - raw : raw;
    if (ticks_ < 0) {
        out += '-';
    }
    // Days appear only when there are some. One day, 2 h, 3 min and 4.5 s, negated, reads
    // -1.02:03:04.5000000.
    const std::uint64_t days = magnitude / TicksPerDay;
    if (days > 0) {
        AppendPadded(out, days, 1);
        out += '.';
    }
    AppendPadded(out, magnitude / TicksPerHour % 24, 2);
    out += ':';
    AppendPadded(out, magnitude / TicksPerMinute % 60, 2);
    out += ':';
    AppendPadded(out, magnitude / TicksPerSecond % 60, 2);
    const std::uint64_t fraction = magnitude % TicksPerSecond;
    if (fraction != 0) {
        out += '.';
        // All seven places are written, trailing zeros included, unlike in DateTime::AppendTo.
        AppendPadded(out, fraction, 7);
    }
}

std::string TimeSpan::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    Cursor in(text);
    // The sign applies to the whole span, not just to its first field.
    const bool negative = in.Take('-');
    std::uint64_t first = 0;
    int firstDigits = 0;
    // Days have up to 8 digits (the range ends at 10 675 199 days).
    if (!in.Digits(1, 8, first, &firstDigits)) {
        return std::nullopt;
    }
    std::uint64_t days = 0;
    std::uint64_t hours = first;
    // The first number is days if a point follows it and hours otherwise: 1.02:03:04 has one day,
    // 02:03:04 none.
    if (in.Take('.')) {
        days = first;
        if (!in.Digits(1, 2, hours)) {
            return std::nullopt;
        }
    } else if (firstDigits > 2) {
        // Without a day part, hours have at most two digits, so 100:00:00 is refused.
        return std::nullopt;
    }
    std::uint64_t minutes = 0;
    std::uint64_t seconds = 0;
    std::uint64_t fraction = 0;
    // The fraction is optional, but a point without digits fails, and so does anything left at the
    // end.
    if (hours > 23 || !in.Take(':') || !in.Field(2, 59, minutes) || !in.Take(':') ||
        !in.Field(2, 59, seconds) || (in.Take('.') && !in.Fraction(fraction)) || !in.AtEnd()) {
        return std::nullopt;
    }
    // At most 99 999 999 days: well inside 64 unsigned bits.
    const std::uint64_t magnitude = days * TicksPerDay + hours * TicksPerHour +
                                    minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    // One more on the negative side, so the text of the lowest span can be read back.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) {
        return std::nullopt;
    }
    return TimeSpan(static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude));
}

// ---- DateTime --------------------------------------------------------------------------------

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    CheckTicks(ticks);
    // The offset is settled at construction, so later conversions of this value do not ask the
    // zone again.
    if (kind == DateTimeKind::Local) {
        offsetMinutes_ = MachineOffsetMinutesAtLocal(ticks);
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // The month is tested before DaysInMonth, which throws for a bad one. A leap second (60) is
    // refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("date-time field out of range");
    }
    ticks_ = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay +
             hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    if (kind == DateTimeKind::Local) {
        offsetMinutes_ = MachineOffsetMinutesAtLocal(ticks_);
    }
}

// For a wall time whose offset is already known; the machine zone is not consulted.
DateTime DateTime::LocalWithOffset(std::int64_t ticks, int utcOffsetMinutes) {
    CheckTicks(ticks);
    if (utcOffsetMinutes < -kMaxOffsetMinutes || utcOffsetMinutes > kMaxOffsetMinutes) {
        throw std::out_of_range("UTC offset out of range");
    }
    return DateTime(ticks, DateTimeKind::Local, utcOffsetMinutes);
}

DateTime DateTime::UtcNow() {
    // Floors the clock to whole ticks, then moves the origin from 1970 to year 1.
    const auto sinceEpoch =
        std::chrono::floor<Ticks>(std::chrono::system_clock::now()).time_since_epoch();
    return DateTime(UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc, 0);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    if (std::isnan(seconds)) {
        throw std::invalid_argument("date-time from NaN");
    }
    const std::optional<std::int64_t> fromEpoch =
        ScaleToTicks(seconds, TimeSpan::TicksPerSecond, Rounding::TowardZero);
    // Compared relative to the epoch, so the addition below cannot overflow.
    if (!fromEpoch || *fromEpoch < -UnixEpochTicks || *fromEpoch > MaxTicks - UnixEpochTicks) {
        throw std::out_of_range("date-time out of range");
    }
    // The kind is Unspecified, so ToLocalTime takes the value for UTC but ToUniversalTime takes it
    // for machine local time.
    return DateTime(UnixEpochTicks + *fromEpoch, DateTimeKind::Unspecified, 0);
}

bool DateTime::IsLeapYear(int year) {
    return std::chrono::year{year}.is_leap();
}

int DateTime::DaysInMonth(int year, int month) {
    // Checked here because the calendar type accepts an invalid month without complaint.
    if (month < 1 || month > 12) {
        throw std::out_of_range("month out of range");
    }
    const std::chrono::year_month_day_last last{std::chrono::year{year} /
                                                std::chrono::month{static_cast<unsigned>(month)} /
                                                std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int DateTime::year() const {
    return static_cast<int>(CivilFromTicks(ticks_).year());
}

int DateTime::month() const {
    return static_cast<int>(static_cast<unsigned>(CivilFromTicks(ticks_).month()));
}

int DateTime::day() const {
    return static_cast<int>(static_cast<unsigned>(CivilFromTicks(ticks_).day()));
}

// The added 1 makes day 0 give 1; the first Sunday, day 6, gives 0.
DayOfWeek DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

// Counted from 1: 1 January gives 1 and 1 February 32.
int DateTime::dayOfYear() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerDay - DaysFromCivil(year(), 1, 1)) + 1;
}

DateTime DateTime::date() const {
    // Midnight of the same day under the same offset, even if the zone had another one at
    // midnight.
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, offsetMinutes_);
}

// These Add methods move the wall clock and keep kind and offset, also across a clock change. They
// throw if the amount or the result does not fit.
DateTime DateTime::AddMilliseconds(double value) const {
    return *this + TimeSpan::FromMilliseconds(value);
}

DateTime DateTime::AddSeconds(double value) const {
    return *this + TimeSpan::FromSeconds(value);
}

DateTime DateTime::AddMinutes(double value) const {
    return *this + TimeSpan::FromMinutes(value);
}

DateTime DateTime::AddHours(double value) const {
    return *this + TimeSpan::FromHours(value);
}

DateTime DateTime::AddDays(double value) const {
    return *this + TimeSpan::FromDays(value);
}

DateTime DateTime::ToUniversalTime() const {
    switch (kind_) {
    case DateTimeKind::Utc:
        return *this;
    case DateTimeKind::Local:
        // 12:00 with offset 120 becomes 10:00 UTC.
        return DateTime(ClampTicks(ticks_ - offsetMinutes_ * TimeSpan::TicksPerMinute),
                        DateTimeKind::Utc, 0);
    case DateTimeKind::Unspecified:
        break;
    }
    // An Unspecified value is read as machine local time.
    const int offset = MachineOffsetMinutesAtLocal(ticks_);
    return DateTime(ClampTicks(ticks_ - offset * TimeSpan::TicksPerMinute), DateTimeKind::Utc, 0);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    // Utc and Unspecified are both read as UTC here. The offset used is stored in the result, so
    // converting back undoes the shift unless it was clamped.
    const int offset = MachineOffsetMinutesAtUtc(ticks_);
    return DateTime(ClampTicks(ticks_ + offset * TimeSpan::TicksPerMinute), DateTimeKind::Local,
                    offset);
}

void DateTime::AppendTo(std::string& out) const {
    const std::chrono::year_month_day date = CivilFromTicks(ticks_);
    AppendPadded(out, static_cast<std::uint64_t>(static_cast<int>(date.year())), 4);
    out += '-';
    AppendPadded(out, static_cast<unsigned>(date.month()), 2);
    out += '-';
    AppendPadded(out, static_cast<unsigned>(date.day()), 2);
    out += 'T';
    AppendPadded(out, static_cast<std::uint64_t>(hour()), 2);
    out += ':';
    AppendPadded(out, static_cast<std::uint64_t>(minute()), 2);
    out += ':';
    AppendPadded(out, static_cast<std::uint64_t>(second()), 2);
    std::uint64_t fraction = static_cast<std::uint64_t>(ticks_ % TimeSpan::TicksPerSecond);
    if (fraction != 0) {
        int digits = 7;
        // Trailing zeros are dropped while `digits` keeps the place value: 5 ms is 50,000 ticks,
        // which shrinks to 5 with three digits and prints as .005.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        AppendPadded(out, fraction, digits);
    }
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        // The sign is written separately, so that hours and minutes split a positive number: -90
        // gives -01:30.
        const int magnitude = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
        out += offsetMinutes_ < 0 ? '-' : '+';
        AppendPadded(out, static_cast<std::uint64_t>(magnitude / 60), 2);
        out += ':';
        AppendPadded(out, static_cast<std::uint64_t>(magnitude % 60), 2);
    }
}

std::string DateTime::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    Cursor in(text);
    std::uint64_t year = 0;
    std::uint64_t month = 0;
    std::uint64_t day = 0;
    std::uint64_t hour = 0;
    std::uint64_t minute = 0;
    std::uint64_t second = 0;
    std::uint64_t fraction = 0;
    // Order matters: the month is known to be 1 to 12 before DaysInMonth is asked, so bad text
    // yields nullopt rather than an exception.
    if (!in.Field(4, 9999, year) || year == 0 || !in.Take('-') || !in.Field(2, 12, month) ||
        month == 0 || !in.Take('-') || !in.Field(2, 31, day) || day == 0 ||
        day > static_cast<std::uint64_t>(
                  DaysInMonth(static_cast<int>(year), static_cast<int>(month))) ||
        !in.Take('T') || !in.Field(2, 23, hour) || !in.Take(':') || !in.Field(2, 59, minute) ||
        !in.Take(':') || !in.Field(2, 59, second) || (in.Take('.') && !in.Fraction(fraction))) {
        return std::nullopt;
    }
    const std::int64_t wall =
        DaysFromCivil(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)) *
            TimeSpan::TicksPerDay +
        static_cast<std::int64_t>(hour) * TimeSpan::TicksPerHour +
        static_cast<std::int64_t>(minute) * TimeSpan::TicksPerMinute +
        static_cast<std::int64_t>(second) * TimeSpan::TicksPerSecond +
        static_cast<std::int64_t>(fraction);
    // No zone suffix leaves the kind open.
    if (in.AtEnd()) {
        return DateTime(wall, DateTimeKind::Unspecified, 0);
    }
    if (in.Take('Z')) {
        return in.AtEnd() ? std::optional(DateTime(wall, DateTimeKind::Utc, 0)) : std::nullopt;
    }
    // Looked at before the sign is consumed below.
    const bool negative = in.Peek('-');
    std::uint64_t offsetHours = 0;
    std::uint64_t offsetMinutes = 0;
    if (!(in.Take('+') || in.Take('-')) || !in.Field(2, 14, offsetHours) || !in.Take(':') ||
        !in.Field(2, 59, offsetMinutes) || !in.AtEnd()) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::int64_t>(offsetHours * 60 + offsetMinutes);
    // Hours and minutes pass separately, so 14:59 gets this far and is refused as 899 minutes.
    if (offset > kMaxOffsetMinutes) {
        return std::nullopt;
    }
    // The offset in the text only serves to find the instant; the result is in the machine's zone
    // with the machine's offset. 12:00+02:00 stands for 10:00 UTC.
    const std::int64_t utc = wall - (negative ? -offset : offset) * TimeSpan::TicksPerMinute;
    return DateTime(ClampTicks(utc), DateTimeKind::Utc, 0).ToLocalTime();
}

// Both an overflow of 64 bits and a result outside the calendar range throw out_of_range.
DateTime operator+(const DateTime& a, TimeSpan b) {
    std::int64_t ticks = 0;
    if (__builtin_add_overflow(a.ticks_, b.ticks(), &ticks)) {
        throw std::out_of_range("date-time out of range");
    }
    CheckTicks(ticks);
    return DateTime(ticks, a.kind_, a.offsetMinutes_);
}

DateTime operator-(const DateTime& a, TimeSpan b) {
    std::int64_t ticks = 0;
    if (__builtin_sub_overflow(a.ticks_, b.ticks(), &ticks)) {
        throw std::out_of_range("date-time out of range");
    }
    CheckTicks(ticks);
    return DateTime(ticks, a.kind_, a.offsetMinutes_);
}

TimeSpan operator-(const DateTime& a, const DateTime& b) {
    // Both counts lie in the valid range, so this cannot overflow. Kinds and offsets are ignored:
    // convert both to UTC first to measure real time between different zones.
    return TimeSpan(a.ticks_ - b.ticks_);
}

std::string FormatCountdown(TimeSpan remaining, bool withHours) {
    // Partial seconds are cut, so 0.9 s left shows as zero, and a negative remainder counts as
    // zero.
    const std::uint64_t total =
        remaining.ticks() > 0
            ? static_cast<std::uint64_t>(remaining.ticks() / TimeSpan::TicksPerSecond)
            : 0;
    std::string out;
    if (withHours) {
        AppendPadded(out, total / 3600, 2);
        out += ':';
        AppendPadded(out, total / 60 % 60, 2);
    } else {
        // Without hours the minutes run past 59: 3725 seconds give 62:05, against 01:02:05 with
        // hours.
        AppendPadded(out, total / 60, 2);
    }
    out += ':';
    AppendPadded(out, total % 60, 2);
    return out;
}

// The format is ignored here and in the overload below; both write the standard text form.
void AppendFormatted(std::string& out, const DateTime& value, std::string_view /*format*/) {
    value.AppendTo(out);
}

void AppendFormatted(std::string& out, TimeSpan value, std::string_view /*format*/) {
    value.AppendTo(out);
}

} // namespace engine
